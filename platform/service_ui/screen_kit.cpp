#include "platform/service_ui/screen_kit.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace plat::service_ui {

Place Place::fill(float inset) {
  return {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-2 * inset, -2 * inset}, {0.f, 0.f}};
}

Place Place::centred(Vec2 size, Vec2 position) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position};
}

Place Place::fromTop(Vec2 size, Vec2 position) {
  return {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, size, position};
}

Place Place::row(float top, float height, float inset) {
  return {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {-2 * inset, height}, {0.f, -top}};
}

std::string tr(std::string_view key, std::string_view english) {
  if (Localization::has(key)) return Localization::get(key);
  return std::string(english);
}

GameObject& makeOverlay(std::string name, int sortingOrder, Color dimmer) {
  Engine& engine = Engine::current();
  GameObject& root = engine.createObject(std::move(name), true);
  auto* canvas = root.addComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  canvas->scaleMode = CanvasScaleMode::Expand;
  canvas->referenceResolution = kReference;
  canvas->sortingLayerName =
      SortingLayers::names().empty() ? std::string(SortingLayers::kDefault) : SortingLayers::names().back();
  canvas->sortingOrder = sortingOrder;
  engine.dontDestroyOnLoad(root);
  if (dimmer.a > 0) makePanel(root, "Dimmer", Place::fill(), dimmer);
  canvas->updateLayout();
  return root;
}

GameObject& makeElement(GameObject& parent, std::string name, const Place& place) {
  GameObject& g = Engine::current().createObject(std::move(name), true);
  g.transform().setParent(&parent.transform(), false);
  RectTransform* rt = g.rectTransform();
  rt->setAnchorMin(place.anchorMin);
  rt->setAnchorMax(place.anchorMax);
  rt->setPivot(place.pivot);
  rt->setSizeDelta(place.size);
  rt->setAnchoredPosition(place.position);
  return g;
}

Image& makePanel(GameObject& parent, std::string name, const Place& place, Color color) {
  auto* image = makeElement(parent, std::move(name), place).addComponent<Image>();
  image->color = color;
  return *image;
}

Text& makeLabel(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize,
                TextAnchor alignment, Color color) {
  auto* label = makeElement(parent, std::move(name), place).addComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->richText = false;
  label->wrap = false;
  label->raycastTarget = false;
  return *label;
}

Button& makeButton(GameObject& parent, std::string name, const Place& place, std::string label,
                   std::function<void()> onClick, Color color) {
  Image& face = makePanel(parent, std::move(name), place, color);
  auto* button = face.gameObject().addComponent<Button>();
  makeLabel(face.gameObject(), "Label", Place::fill(8), std::move(label), 28, TextAnchor::MiddleCenter);
  if (onClick) button->onClick.connect(std::move(onClick));
  return *button;
}

Text* buttonLabel(Button& button) {
  Transform* t = button.transform().find("Label");
  return t ? t->gameObject().getComponent<Text>() : nullptr;
}

std::string formatDuration(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  const auto total = static_cast<long long>(std::floor(seconds));
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  char buf[48];
  if (h > 0)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", m, s);
  return buf;
}

}  // namespace plat::service_ui
