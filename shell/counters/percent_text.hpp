#pragma once
// PercentText: a ratio shown as a percentage (1 is 100 %). With lowTextSize
// 0 in the device's percent format with one decimal ("p1": 12.3 %);
// otherwise the whole percent at the text's size and the decimal digit and
// the percent sign at lowTextSize: "12.<size=20>3%</size>", or
// "50<size=20>%</size>" when the decimal is 0. Either form follows prefix.
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Text;
}

class PercentText : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> percentText;
  int32_t lowTextSize = 0;
  std::string prefix;
  float val = 0;

  float Val() const { return val; }
  // Stores the ratio and shows it (nothing is shown without percentText).
  void Val(float value);

  // The text for a ratio.
  std::string PercentString(float ratio) const;
};
