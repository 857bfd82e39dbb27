#pragma once
// TqNumberCounting: a number that rolls from the value last shown to a new
// one (the currency displays). The first value after the object is enabled
// is shown at once; later ones count there in `step` steps over `animTime`
// seconds of real time (so they roll while the game is paused), through the
// object's TqAnimation.
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Text;
}  // namespace plat

class TqNumberCounting : public plat::Behaviour {
 public:
  int64_t val = 0;
  // The number as {0}; empty for the plain number.
  std::string formatString;
  // The abbreviation as {0}; empty for the abbreviation alone.
  std::string shortingFormayString;
  int32_t step = 20;  // 0 or less rolls in one step
  float animTime = 0.5f;
  // Restarted (deactivated, activated) when a roll starts.
  plat::Ref<plat::GameObject> effectObject;
  // Activated when a roll ends.
  plat::Ref<plat::GameObject> endEffectbject;
  // Restarted at each step of a roll and shows the step's value.
  plat::Ref<plat::Text> effectLable;
  // The text showing the number; the object's own text when not set.
  plat::Ref<plat::Text> numLabel;
  // Values above it are abbreviated (TqUtility::intToSimple, capitals); 0
  // for never.
  int32_t shortingLimit = 0;
  bool isStarted = false;
  int64_t oldNum = 0;

  int64_t Val() const { return val; }
  // The first value since the object was enabled is shown at once; the
  // value last set again does nothing; any other stops a roll running on
  // the object and rolls from one step past the old value to the new one.
  void Val(int64_t value);
  // Shows the value at once, stopping a roll; later values roll from it.
  void ImmediatlyVal(int64_t value);
  // The forms called by name: scene data and state-machine variables carry
  // whole numbers as 32-bit ints.
  void Val(int32_t value) { Val(int64_t{value}); }
  void ImmediatlyVal(int32_t value) { ImmediatlyVal(int64_t{value}); }
  // The number text itself ("" without a text element).
  std::string Text() const;
  void Text(const std::string& value);

  // The text a value is shown with: abbreviated above shortingLimit (into
  // shortingFormayString when set), else into formatString when set, else
  // the plain number.
  std::string NumberText(int64_t value) const;

  // Stops running rolls and hides the effects.
  void onEnable() override;
  // Forgets that a value was shown.
  void onDisable() override;

 private:
  plat::Text* label() const;
  void showStep(int64_t value);
  void endRoll(int64_t value);
};
