#include "platform/ui/register_types.hpp"

#include "platform/anim/animated_property.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/register_types.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_renderer.hpp"
#include "platform/ui/horizontal_layout.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_trigger.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace plat {

void registerUiTypes() {
  static const int key = 0;
  registerRenderTypes();
  TypeRegistry& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;

  registerEnumNames<CanvasRenderMode>({{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
  registerEnumNames<CanvasScaleMode>(
      {{"ConstantPixelSize", 0}, {"Expand", 1}, {"Shrink", 2}, {"MatchWidthOrHeight", 3}});
  registerEnumNames<ImageType>({{"Simple", 0}, {"Filled", 1}});
  registerEnumNames<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
  registerEnumNames<SliderDirection>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

  reg.component<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("scaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("constantScaleFactor", &Canvas::constantScaleFactor)
      .field("sortingLayerName", &Canvas::sortingLayerName)
      .field("sortingOrder", &Canvas::sortingOrder)
      .method("updateLayout", &Canvas::updateLayout);

  reg.component<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("material", &Graphic::material)
      .field("raycastTarget", &Graphic::raycastTarget);

  // Clips fade and tint screen elements through their colour.
  registerAnimatedProperty("Graphic", "color.r", [](Component& c, float v) { static_cast<Graphic&>(c).color.r = v; });
  registerAnimatedProperty("Graphic", "color.g", [](Component& c, float v) { static_cast<Graphic&>(c).color.g = v; });
  registerAnimatedProperty("Graphic", "color.b", [](Component& c, float v) { static_cast<Graphic&>(c).color.b = v; });
  registerAnimatedProperty("Graphic", "color.a", [](Component& c, float v) { static_cast<Graphic&>(c).color.a = v; });

  reg.component<Image, Graphic>("Image")
      .field("sprite", &Image::sprite)
      .field("imageType", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .method("setNativeSize", &Image::setNativeSize);

  reg.component<Text, Graphic>("Text")
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("bestFit", &Text::bestFit)
      .field("bestFitMinSize", &Text::bestFitMinSize)
      .field("bestFitMaxSize", &Text::bestFitMaxSize)
      .field("lineSpacing", &Text::lineSpacing)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("wrap", &Text::wrap);

  reg.component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable_)
      .method("setInteractable", &Selectable::setInteractable);

  reg.component<Button, Selectable>("Button").field("onClick", &Button::onClickCalls_).method("click", &Button::click);

  reg.component<Slider, Selectable>("Slider")
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChangedCalls_)
      .method("setValue", &Slider::setValue)
      .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);

  reg.component<PointerTrigger>("PointerTrigger")
      .field("onPointerDown", &PointerTrigger::downCalls_)
      .field("onPointerUp", &PointerTrigger::upCalls_);

  reg.component<CanvasRenderer>("CanvasRenderer");

  reg.component<HorizontalLayout>("HorizontalLayout")
      .field("spacing", &HorizontalLayout::spacing)
      .method("arrange", &HorizontalLayout::arrange);

  reg.component<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("dragThreshold", &ScrollRect::dragThreshold)
      .method("clampContent", &ScrollRect::clampContent);
  reg.component<RectMask2D>("RectMask2D");
}

}  // namespace plat
