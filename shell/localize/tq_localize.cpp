#include "shell/localize/tq_localize.hpp"

#include "data/setting_data.hpp"
#include "platform/core/game_object.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

namespace {

void writeText(plat::GameObject& obj, const std::string& value) {
  if (auto* text = obj.getComponent<plat::Text>()) text->text = value;
  if (auto* mesh = obj.getComponent<plat::TextMesh>()) mesh->text = value;
}

}  // namespace

void TqLocalizeText::start() {
  mStarted = true;
  Refresh();
}

void TqLocalizeText::onEnable() {
  if (mStarted) Refresh();
}

void TqLocalizeText::OnLocalize() {
  if (mStarted) Refresh();
}

void TqLocalizeText::Refresh() {
  if (key.empty()) {
    if (auto* text = getComponent<plat::Text>()) key = text->text;
    if (key.empty())
      if (auto* mesh = getComponent<plat::TextMesh>()) key = mesh->text;
    if (key.empty()) return;
  }
  const std::string found = plat::Localization::get(key);
  if (found.empty()) return;
  writeText(gameObject(), compose(found));
}

void TqLocalizeOnAppStart::onEnable() {
  plat::Localization::setLanguage(SettingData::GetLanCodeAtAppStart());
  TqLocalizeText::onEnable();
}

std::string TqLocalizeFormat::compose(const std::string& text) const {
  return formatString.empty() ? text : plat::text::format(formatString, text);
}

std::string TqLocalizeFormatInverse::compose(const std::string& text) const {
  return argString.empty() ? text : plat::text::format(text, argString);
}

void TqLocalizeLink::start() {
  mStarted = true;
  Refresh();
}

void TqLocalizeLink::onEnable() {
  if (mStarted) Refresh();
}

void TqLocalizeLink::OnLocalize() {
  if (mStarted) Refresh();
}

void TqLocalizeLink::Refresh() {
  if (key.empty()) return;
  std::string joined;
  for (size_t i = 0; i < key.size(); ++i) {
    if (i > 0) joined += linkString;
    joined += plat::Localization::get(key[i]);
  }
  writeText(gameObject(), joined);
}
