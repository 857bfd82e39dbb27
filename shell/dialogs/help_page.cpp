/*
 * Steps through help pages held by a tab group, and fills the level-up notice. Both buttons and
 * onEnable end in showPage, which keeps currentPage, the selected tab and the counter in step.
 */
#include "shell/dialogs/help_page.hpp"

#include "platform/anim/animator.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"

void HelpPage::ButtonAct_Next() {
  const int32_t count = pageCount();
  // Without pages the wrap-around has no valid index; stepping back would give -1.
  if (count <= 0) return;
  // With three pages, index 2 steps to 0; in ButtonAct_Prev, index 0 steps to 2.
  showPage(currentPage + 1 >= count ? 0 : currentPage + 1, true);
}

void HelpPage::ButtonAct_Prev() {
  const int32_t count = pageCount();
  if (count <= 0) return;
  showPage(currentPage - 1 < 0 ? count - 1 : currentPage - 1, true);
}

void HelpPage::onEnable() {
  showPage(0, false);
}

int32_t HelpPage::pageCount() const {
  TqTab* tab = pageTab.get();
  return tab ? tab->GetTabLength() : 0;
}

void HelpPage::showPage(int32_t page, bool animate) {
  currentPage = page;
  const int32_t count = pageCount();
  if (TqTab* tab = pageTab.get()) tab->TabSelect(page);
  if (plat::Text* t = pageText.get()) t->text = plat::text::format(kCounterFormat, page + 1, count);
  if (!animate) return;
  if (plat::Animator* a = pageAnim.get()) a->play("pop", 0, 0.f);
}

void MsgTownLvUp::Init(int32_t type, int32_t level) {
  if (TqTab* tab = nameTab.get()) tab->TabSelect(type);
  if (TqTab* tab = imageTab.get()) tab->TabSelect(type);
  // Level 0 reads "Lv1".
  if (plat::Text* t = levelupText.get()) t->text = plat::text::format("Lv{0}", level + 1);
}
