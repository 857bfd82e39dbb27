#include "shell/localize/tq_font_replace.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/font.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_mesh.hpp"
#include "platform/ui/text.hpp"

namespace tq_font_detail {

AppData* findAppData() {
  if (AppData* live = AppData::Instance()) return live;
  return plat::Engine::current().findFirstOfType<AppData>(true);
}

}  // namespace tq_font_detail

namespace {

const LocalData* entryFor(const std::vector<LocalData>& list, const std::string& code) {
  for (const LocalData& d : list)
    if (d.localCode == code) return &d;
  return nullptr;
}

// What a language asks for, from the component's entry O and the
// application's entry A.
struct Choice {
  std::shared_ptr<plat::Font> font;  // null: keep the current font
  float lineSpacing = 0;
  float scale = 1;
};

// False when the element is to stay as it is.
bool choose(const std::vector<LocalData>& opt, float defaultLineSpace, Choice& out) {
  AppData* app = tq_font_detail::findAppData();
  if (!app) return false;
  const std::string& code = plat::Localization::language();
  const LocalData* o = entryFor(opt, code);
  const LocalData* a = app->GetLocalData(code);
  if (!o && !a) return false;
  out.font = o && o->font ? o->font : (a ? a->font : nullptr);
  if (o && o->defaultLineSpacing > 0)
    out.lineSpacing = o->defaultLineSpacing;
  else if (a && a->defaultLineSpacing > 0)
    out.lineSpacing = a->defaultLineSpacing;
  else
    out.lineSpacing = defaultLineSpace;
  if (o && o->defaultFontScale > 0)
    out.scale = o->defaultFontScale;
  else if (a && a->defaultFontScale > 0)
    out.scale = a->defaultFontScale;
  return true;
}

void writeSize(plat::Text& text, int size) {
  if (text.bestFit)
    text.bestFitMaxSize = size;
  else
    text.fontSize = size;
}

}  // namespace

void TqFontReplace::awake() {
  if (!lbl) lbl = getComponent<plat::Text>();
  plat::Text* text = lbl.get();
  if (!text) return;
  defaultFont = text->font;
  defaultSize = static_cast<float>(text->bestFit ? text->bestFitMaxSize : text->fontSize);
  defaultLineSpace = text->lineSpacing;
  remembered_ = true;
}

void TqFontReplace::onEnable() {
  Apply();
}

void TqFontReplace::OnLocalize() {
  Apply();
}

void TqFontReplace::Apply() {
  plat::Text* text = lbl.get();
  if (!text) return;
  if (plat::Localization::language() == defaultLanCode) {
    // A null font is the default font, so the remembered one is restored
    // even when it is null.
    if (remembered_) text->font = defaultFont;
    text->lineSpacing = defaultLineSpace;
    writeSize(*text, static_cast<int>(std::floor(defaultSize)));
    return;
  }
  Choice c;
  if (!choose(opt, defaultLineSpace, c)) return;
  if (c.font) text->font = c.font;
  text->lineSpacing = c.lineSpacing;
  writeSize(*text, static_cast<int>(std::floor(defaultSize * c.scale)));
}

void TqFontReplaceTextMesh::awake() {
  if (!lbl) lbl = getComponent<plat::TextMesh>();
  plat::TextMesh* mesh = lbl.get();
  if (!mesh) return;
  defaultFont = mesh->font;
  defaultSize = mesh->effectiveFontSize();
  defaultLineSpace = mesh->lineSpacing;
  remembered_ = true;
}

void TqFontReplaceTextMesh::onEnable() {
  Apply();
}

void TqFontReplaceTextMesh::OnLocalize() {
  Apply();
}

void TqFontReplaceTextMesh::Apply() {
  plat::TextMesh* mesh = lbl.get();
  if (!mesh) return;
  std::shared_ptr<plat::Font> font;
  if (plat::Localization::language() == defaultLanCode) {
    if (!remembered_) return;
    font = defaultFont;
  } else {
    Choice c;
    if (!choose(opt, defaultLineSpace, c) || !c.font) return;
    font = c.font;
  }
  mesh->font = font;
  if (auto* renderer = mesh->getComponent<plat::MeshRenderer>())
    renderer->setSharedMaterial(font ? font->material() : nullptr);
}
