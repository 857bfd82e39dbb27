#include "shell/counters/percent_text.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

std::string PercentText::PercentString(float ratio) const {
  const float percent = ratio * 100.f;
  const double scaled = static_cast<double>(percent) * 10.0;
  // NaN, infinities and ratios beyond any whole number of tenths keep the
  // plain form, which writes them as the number format does.
  if (lowTextSize == 0 || !(std::fabs(scaled) < 9e18)) return prefix + plat::text::formatValue(ratio, "p1");
  // The percentage in tenths, rounded to nearest with halves to even (the
  // default rounding mode); whole part and first decimal taken from it.
  const auto tenths = static_cast<int64_t>(std::nearbyint(scaled));
  const int64_t whole = tenths / 10;
  const int64_t decimal = std::llabs(tenths % 10);
  if (decimal == 0) return prefix + plat::text::format("{0}<size={1}>%</size>", whole, lowTextSize);
  return prefix + plat::text::format("{0}.<size={1}>{2}%</size>", whole, lowTextSize, decimal);
}

void PercentText::Val(float value) {
  val = value;
  if (plat::Text* text = percentText.get()) text->text = PercentString(value);
}
