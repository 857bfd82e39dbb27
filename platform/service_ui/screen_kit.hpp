#pragma once
// Building blocks of the engine's own screens (the games service's screens,
// the house ad card): modal overlay canvases and plain elements made in
// code, laid out in canvas units of a 1360 x 768 reference that always fits
// the screen.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/math/math.hpp"
#include "platform/render/rich_text.hpp"

namespace plat {
class Button;
class Image;
class Text;
}  // namespace plat

namespace plat::service_ui {

inline constexpr Vec2 kReference{1360.f, 768.f};

// Where an element sits in its parent (see RectTransform).
struct Place {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100.f}, position{0.f};

  // Stretched over the whole parent, `inset` units in from each edge.
  static Place fill(float inset = 0);
  // A fixed size at `position` from the parent's centre.
  static Place centred(Vec2 size, Vec2 position = Vec2(0.f));
  // A fixed size hanging from the parent's top edge, `position` from its
  // top centre (y down is negative).
  static Place fromTop(Vec2 size, Vec2 position);
  // Across the parent's width less `inset` each side, `height` tall, its top
  // `top` units below the parent's top edge.
  static Place row(float top, float height, float inset = 0);
};

namespace colors {
inline constexpr Color kDimmer{0.f, 0.f, 0.f, 0.6f};
inline constexpr Color kPanel{0.13f, 0.15f, 0.19f, 1.f};
inline constexpr Color kRow{0.18f, 0.2f, 0.25f, 1.f};
inline constexpr Color kRowAlt{0.16f, 0.18f, 0.22f, 1.f};
inline constexpr Color kButton{0.22f, 0.45f, 0.85f, 1.f};
inline constexpr Color kButtonQuiet{0.3f, 0.33f, 0.4f, 1.f};
inline constexpr Color kDanger{0.75f, 0.25f, 0.25f, 1.f};
inline constexpr Color kField{0.95f, 0.95f, 0.97f, 1.f};
inline constexpr Color kText{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kTextDim{0.7f, 0.73f, 0.8f, 1.f};
inline constexpr Color kTextDark{0.1f, 0.1f, 0.12f, 1.f};
}  // namespace colors

// The text of localization key `key`, or `english` when the game's table
// has none.
std::string tr(std::string_view key, std::string_view english);

// A root object with an overlay canvas drawn over the game's canvases
// (`sortingOrder` on the last sorting layer), kept across scene loads, and,
// when `dimmer` has any alpha, a full-screen dimmer that catches every
// press so that nothing beneath gets one. The caller destroys it.
GameObject& makeOverlay(std::string name, int sortingOrder, Color dimmer);
GameObject& makeElement(GameObject& parent, std::string name, const Place& place);
Image& makePanel(GameObject& parent, std::string name, const Place& place, Color color);
// A label that presses pass through.
Text& makeLabel(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize,
                TextAnchor alignment = TextAnchor::MiddleLeft, Color color = colors::kText);
// A button with a centred label (its child "Label"); `onClick` runs on each
// click.
Button& makeButton(GameObject& parent, std::string name, const Place& place, std::string label,
                   std::function<void()> onClick, Color color = colors::kButton);
// The label of a button made by makeButton.
Text* buttonLabel(Button& button);

// "m:ss" or "h:mm:ss" for a number of seconds (negative counts as 0).
std::string formatDuration(double seconds);

}  // namespace plat::service_ui
