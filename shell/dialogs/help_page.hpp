#pragma once
// HelpPage: pages of help shown one at a time by a tab group (one tab per
// page), stepped with wrap-around by the Next and Prev buttons, with a page
// counter ("2 / 3") and the animation state "pop" played on each step.
//
// MsgTownLvUp: the level-up notice: a name and a picture chosen by tab, and
// the new level.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TqTab;
namespace plat {
class Animator;
class Text;
}  // namespace plat

class HelpPage : public plat::Behaviour {
 public:
  // The counter's text: the page counted from 1, and the number of pages.
  static constexpr const char* kCounterFormat = "<color=yellow>{0}</color><size=32> / {1}</size>";

  plat::Ref<plat::Animator> pageAnim;  // optional
  plat::Ref<TqTab> pageTab;
  plat::Ref<plat::Text> pageText;  // optional
  int32_t currentPage = 0;

  // One page forward, from the last page to the first.
  void ButtonAct_Next();
  // One page back, from the first page to the last.
  void ButtonAct_Prev();

  // Back to the first page, without the animation.
  void onEnable() override;

 private:
  // The number of pages (tabs); 0 without a tab group.
  int32_t pageCount() const;
  void showPage(int32_t page, bool animate);
};

class MsgTownLvUp : public plat::Behaviour {
 public:
  plat::Ref<TqTab> nameTab;
  plat::Ref<TqTab> imageTab;
  plat::Ref<plat::Text> levelupText;

  // Selects tab `type` in both groups and shows "Lv" with level + 1 (the
  // level counts from 0). A group or text left empty is skipped.
  void Init(int32_t type, int32_t level);
};
