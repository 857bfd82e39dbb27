#pragma once
// The screen, the device and the application.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class RuntimePlatform { Android, IPhone, LinuxDesktop, WindowsDesktop, MacDesktop };

enum class SystemLanguage {
  Arabic,
  French,
  German,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish,
  ChineseTraditional,
  ChineseSimplified,
  Vietnamese,
  English,
  Other
};

namespace Screen {
// Width and height of the screen in pixels.
struct Size {
  int width = 0, height = 0;
};
int width();
int height();
// Both in one look-up, for code that needs them every frame.
Size size();
float dpi();
// Set by the backend when the window changes size.
void setSize(int width, int height);
void setDpi(float dpi);
int sleepTimeout();
void setSleepTimeout(int value);
}  // namespace Screen

namespace App {
RuntimePlatform platform();
// The language of the device, from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG); Other when none is set or it is not one of the list.
SystemLanguage systemLanguage();
// Maps a locale name such as "ko_KR.UTF-8" or "zh-Hant" to a language.
SystemLanguage languageFromLocale(std::string_view locale);
std::string version();
// The folder for the player's files (the data directory); nullopt when it
// cannot be found.
std::optional<std::string> privateFilesDir();
void setTargetFrameRate(int fps);
int targetFrameRate();
void setVSyncCount(int count);
int vSyncCount();
void setRunInBackground(bool on);
bool runInBackground();
// Opens a web address with the engine's browser (plat::browser()); returns
// false when it could not be started. Only http and https addresses are
// opened.
bool openUrl(std::string_view url);
// Asks the runner to stop after this frame (after the quit hooks).
void quit();
}  // namespace App

}  // namespace plat
