#include "shell/hud/point_pop_ui.hpp"

#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

void PointPopUI::Init(float num, int32_t sizeDotNum) {
  const float whole = std::trunc(num);
  const int32_t w = static_cast<int32_t>(whole);
  const auto d = static_cast<int32_t>(std::nearbyint((num - whole) * 10.f));
  if (sizeDotNum == 0)
    show(plat::text::format("{0}.{1}", w, d));
  else
    show(plat::text::format("{0}<size={2}>.{1}</size>", w, d, sizeDotNum));
}

void PointPopUI::Init(int32_t num) {
  show(plat::text::format("{0:0}", num));
}

void PointPopUI::Init(const std::string& str, int32_t localPosIndex) {
  show(str);
  if (localPosIndex < 0 || static_cast<size_t>(localPosIndex) >= localPos.size()) return;
  if (plat::Transform* a = anchor.get()) a->setLocalPosition(localPos[static_cast<size_t>(localPosIndex)]);
}

void PointPopUI::show(const std::string& text) {
  for (const plat::Ref<plat::Text>& t : scoreText)
    if (plat::Text* text_ = t.get()) text_->text = text;
}
