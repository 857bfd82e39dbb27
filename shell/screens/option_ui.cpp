/*
 * Edits the shared SettingData in memory as controls are used and saves it when a panel is
 * disabled. The volume toggles, the slider and the flag picker write the setting first and then
 * update the display; effects and flags also raise OnSettingChange, while music volume goes
 * straight to MusicManager. The language picker switches plat::Localization as well and redraws
 * the OptionUI it finds. FlagSelectUI numbers its slots in onEnable, a slot sends its number back
 * when pressed, and SelectFlag moves the mark.
 */
#include "shell/screens/option_ui.hpp"

#include <algorithm>
#include <cctype>

#include "core/tq_resources.hpp"
#include "data/character_data.hpp"
#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "match/data_class.hpp"
#include "platform/core/browser.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/transform.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "shell/audio/music_manager.hpp"
#include "shell/screens/screen_common.hpp"

// --- OptionUI ---------------------------------------------------------------

void OptionUI::Refresh() {
  SettingData* s = SettingData::Instance();
  if (!s) return;
  if (plat::GameObject* m = soundStateMark.get()) m->setActive(s->effectVolume > 0);
  if (plat::GameObject* m = musicStateMark.get()) m->setActive(s->musicVolume > 0);
  if (plat::Text* t = langaugeNameText.get()) t->text = screens::localized(plat::Localization::language());
}

void OptionUI::showSensitive() {
  SettingData* s = SettingData::Instance();
  plat::Text* t = sensitiveText.get();
  if (!s || !t) return;
  t->text = plat::text::format("{0} <color=yellow>({1:0.0})</color>", screens::localized("sensitive"), s->sensitive);
}

void OptionUI::OnSensitiveChange(float value) {
  SettingData* s = SettingData::Instance();
  if (!s) return;
  // Held in memory until onDisable saves it, so dragging the slider does not write the preferences
  // at each step.
  s->sensitive = value;
  showSensitive();
}

void OptionUI::ButtonAct_Effect() {
  SettingData* s = SettingData::Instance();
  if (!s) return;
  // The volume is switched between 0 and 1: 0.4 goes to 0, and the next press gives 1, not 0.4.
  s->effectVolume = s->effectVolume > 0 ? 0.f : 1.f;
  Refresh();
  // Raised after the value is stored, so a listener that reads the settings finds the new volume.
  s->OnSettingChange.doAction("effect");
}

void OptionUI::ButtonAct_Music() {
  SettingData* s = SettingData::Instance();
  if (!s) return;
  s->musicVolume = s->musicVolume > 0 ? 0.f : 1.f;
  MusicManager::setVolume(s->musicVolume, 0);
  Refresh();
}

void OptionUI::ButtonAct_OtherGame() {
  if (otherGameURL.empty()) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "options: no address for the other games page");
    return;
  }
  if (plat::Result<void> opened = plat::browser().open(otherGameURL); !opened)
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "options: cannot open the other games page: " + opened.error().message());
}

void OptionUI::OnLocalize() {
  Refresh();
  showSensitive();
}

void OptionUI::onEnable() {
  SettingData* s = SettingData::Instance();
  if (!s) return;
  Refresh();
  if (plat::Slider* slider = sensitiveSlider.get()) {
    // Prevents a second connection if onEnable runs again before onDisable. The lambda captures
    // this, so onDisable has to disconnect it.
    if (!connectedSlider_) {
      connectedSlider_ = slider;
      sliderConnection_ = slider->onValueChanged.connect([this](float v) { OnSensitiveChange(v); });
    }
    // Set without notification so that filling the slider does not call back into
    // OnSensitiveChange; the direct call below updates the text, even when there is no slider.
    slider->setValueWithoutNotify(s->sensitive);
  }
  OnSensitiveChange(s->sensitive);
}

void OptionUI::onDisable() {
  // Uses the slider that was actually connected, which stays right even if sensitiveSlider has
  // been changed since.
  if (plat::Slider* slider = connectedSlider_.get()) slider->onValueChanged.disconnect(sliderConnection_);
  connectedSlider_ = nullptr;
  if (SettingData* s = SettingData::Instance()) s->SaveSetting();
}

// --- LanSelectUI ------------------------------------------------------------

void LanSelectUI::Refresh() {
  const std::string& current = plat::Localization::language();
  for (const LanEntity& e : lanEntity)
    if (plat::Image* bg = e.bgImage.get()) bg->color = {1, 1, 1, e.id == current ? 1.f : 0.3f};
  // The options screen shows the language name, so it has to be redrawn along with the list.
  if (OptionUI* option = plat::Engine::current().findFirstOfType<OptionUI>()) option->Refresh();
}

void LanSelectUI::ButtonAct_Select(const std::string& code) {
  if (SettingData* s = SettingData::Instance()) s->language = code;
  // Must come before Refresh, which reads the current language from Localization and not from the
  // settings.
  plat::Localization::setLanguage(code);
  Refresh();
}

void LanSelectUI::onEnable() {
  Refresh();
}

void LanSelectUI::onDisable() {
  if (SettingData* s = SettingData::Instance()) s->SaveSetting();
}

// --- FlagSelectUI -----------------------------------------------------------

namespace {

int32_t currentFlagNum() {
  SettingData* s = SettingData::Instance();
  if (!s) return 0;
  return static_cast<int32_t>(ParseFlagCode(s->nationFlagCode).value_or(FlagCodeEnum::undefined));
}

}  // namespace

void FlagSelectUI::onEnable() {
  if (!StartFlagState::isStart() || !DataClass::Instance()) return;
  oldSelectNum = currentFlagNum();
  if (plat::Transform* anchor = scrollAnchor.get()) {
    // Integer division gives the row: flag 30 is row 10, at 1040; flag 5 is row 1, at 104, raised
    // to 658; flag 92 is row 30, at 3120, held at 2648.
    const float y = std::clamp(static_cast<float>(oldSelectNum / kFlagsPerRow) * kRowPitch, kScrollMin, kScrollMax);
    anchor->setLocalPosition({0, y, 0});
  }
  // The position in flagSelect is the flag number, so the order of the slots must follow
  // FlagCodeEnum; an empty entry still uses up its number.
  for (size_t i = 0; i < flagSelect.size(); ++i)
    if (FlagSelectSlot* slot = flagSelect[i].get()) slot->Init(this, static_cast<int32_t>(i));
}

void FlagSelectUI::onDisable() {
  if (SettingData* s = SettingData::Instance()) s->SaveSetting();
}

void FlagSelectUI::refreshSlot(int32_t num) {
  if (num < 0 || num >= int32_t(flagSelect.size())) return;
  if (FlagSelectSlot* slot = flagSelect[static_cast<size_t>(num)].get()) slot->Refresh();
}

void FlagSelectUI::SelectFlag(int32_t selectNum) {
  SettingData* s = SettingData::Instance();
  if (!s || selectNum == oldSelectNum) return;
  const std::string_view name = FlagCodeName(static_cast<FlagCodeEnum>(selectNum));
  if (name.empty()) return;
  // Stored before the slots are refreshed, because a slot compares its code with this setting: the
  // old one then loses its mark and the new one gains it. oldSelectNum must keep the old number
  // until that is done.
  s->nationFlagCode = std::string(name);
  refreshSlot(oldSelectNum);
  refreshSlot(selectNum);
  oldSelectNum = selectNum;
  s->OnSettingChange.doAction("flagCode");
}

// --- FlagSelectSlot ---------------------------------------------------------

void FlagSelectSlot::Init(FlagSelectUI* owner, int32_t num) {
  activator = owner;
  flagNum = num;
  const std::string code(FlagCodeName(static_cast<FlagCodeEnum>(num)));
  Refresh();
  if (plat::Text* t = flagText.get()) {
    std::string upper = code;
    // The unsigned char parameter keeps std::toupper defined for characters whose plain char value
    // is negative.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    t->text = num == 0 ? "-" : upper;
  }
  if (plat::Image* image = flagImage.get()) {
    const std::string path =
        code == "undefined" ? "flag/tex-flag-trans" : plat::text::format("flag/tex-flag-{0}", code);
    auto sprite = TqResources::Load<plat::Sprite>(path);
    if (sprite && *sprite) {
      image->sprite = *sprite;
    } else {
      // Clears an earlier picture, so the slot does not go on showing another flag.
      image->sprite = nullptr;
      plat::currentLog().writeOnce(plat::LogLevel::Warning, "no flag picture at '" + path + "'");
    }
  }
}

void FlagSelectSlot::Refresh() {
  SettingData* s = SettingData::Instance();
  const std::string_view code = FlagCodeName(static_cast<FlagCodeEnum>(flagNum));
  // The empty-code test keeps a number without a name from matching an empty setting.
  if (plat::GameObject* bg = selectBg.get()) bg->setActive(s && !code.empty() && s->nationFlagCode == code);
}

void FlagSelectSlot::ButtonAct_select() {
  if (FlagSelectUI* owner = activator.get()) plat::sendMessage(owner->gameObject(), "SelectFlag", plat::Value(flagNum));
}
