#pragma once
// PointPopUI: the score that pops up over a shot. Every score text shows the
// same value (a text and its shadow, say); the anchor can be moved to one of
// a set of positions.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Text;
class Transform;
}  // namespace plat

class PointPopUI : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Text>> scoreText;
  std::vector<plat::Vec3> localPos;
  plat::Ref<plat::Transform> anchor;

  // A ring score: the whole part, then the decimal digit after a point in
  // size sizeDotNum ("10<size=150>.4</size>"), or plainly ("10.4") when
  // sizeDotNum is 0. The digit is the fraction times ten rounded to the
  // nearest, halves to even.
  void Init(float num, int32_t sizeDotNum);
  // A whole number.
  void Init(int32_t num);
  // The text as given; when localPosIndex is 0 or more the anchor moves to
  // that entry of localPos (an index past the list leaves it in place).
  void Init(const std::string& str, int32_t localPosIndex);

 private:
  void show(const std::string& text);
};
