#pragma once

// Registers the settings and application-data components (SettingData,
// AppData, TqSetting, LevelManager) with their scene fields and operations,
// after the catalogue types whose records they use. Runs once per process
// however often it is called.
void registerSettingsTypes();
