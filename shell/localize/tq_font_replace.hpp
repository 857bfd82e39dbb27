#pragma once
// Per-language fonts. On enable and on every language change the element
// keeps the font, size and line spacing it had when created for the
// default language, and for any other language takes them from the
// component's own `opt` entry for it, falling back to the application's
// (AppData::localData): the font, the line spacing when above 0, and the
// created size times the font scale when above 0 (rounded down). With no
// AppData, or no entry for the language at all, nothing changes.
#include <memory>
#include <string>
#include <vector>

#include "data/app_data.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Font;
class Text;
class TextMesh;
}  // namespace plat

class TqFontReplace : public plat::Behaviour {
 public:
  std::string defaultLanCode = "english";
  std::vector<LocalData> opt;
  std::shared_ptr<plat::Font> defaultFont;
  float defaultSize = 0;
  float defaultLineSpace = 0;
  plat::Ref<plat::Text> lbl;  // the element; its own object's Text when not set

  // Remembers the element's font, size (the best-fit maximum with best fit
  // on) and line spacing.
  void awake() override;
  void onEnable() override;
  void OnLocalize();
  void Apply();

 private:
  bool remembered_ = false;
};

// The same for a 3D text mesh (font only); the mesh renderer's shared
// material follows the chosen font's material.
class TqFontReplaceTextMesh : public plat::Behaviour {
 public:
  std::string defaultLanCode = "english";
  std::vector<LocalData> opt;
  std::shared_ptr<plat::Font> defaultFont;
  float defaultSize = 0;
  float defaultLineSpace = 0;
  plat::Ref<plat::TextMesh> lbl;

  void awake() override;
  void onEnable() override;
  void OnLocalize();
  void Apply();

 private:
  bool remembered_ = false;
};

namespace tq_font_detail {
// The application data for font lookups: the live instance, else one found
// in the loaded scenes (inactive objects included).
AppData* findAppData();
}  // namespace tq_font_detail
