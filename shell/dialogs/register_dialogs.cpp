/*
 * Registers the dialog, toast, tooltip and help components under the string names that scene data
 * and by-name calls use. The platform and core kit types go in first, then a once guard lets the
 * rest run a single time per registry. State that code sets at run time, such as choice handlers,
 * is left out of the bindings.
 */
#include "shell/dialogs/register_dialogs.hpp"

#include "core/register_types.hpp"
#include "core/tq_animate_close.hpp"
#include "data/catalogue_codecs.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/dialogue_showcase.hpp"
#include "shell/dialogs/dlg_button_ui.hpp"
#include "shell/dialogs/help_page.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "shell/dialogs/tool_tip_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerDialogTypes() {
  // Only the address matters: it identifies this function to the registry's once guard, and the
  // value is never read.
  static const int key = 0;
  // Both calls stand before the guard, so they are made on each call of this function. They come
  // first because the types below build on theirs, such as the base TqAnimateClose.
  plat::registerPlatformTypes();
  registerCoreKitTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  // selectAction is not bound, so a handler can come only from code. autoTime is: a positive value
  // from scene data starts the count-down without Init, as update tests nothing else.
  reg.component<Dialogue, TqAnimateClose>("Dialogue")
      .field("titleText", &Dialogue::titleText)
      .field("messageText", &Dialogue::messageText)
      .field("yesText", &Dialogue::yesText)
      .field("noText", &Dialogue::noText)
      .field("autoText", &Dialogue::autoText)
      .field("yesBtn", &Dialogue::yesBtn)
      .field("noBtn", &Dialogue::noBtn)
      .field("iconImage", &Dialogue::iconImage)
      .field("noSound", &Dialogue::noSound)
      .field("yesSound", &Dialogue::yesSound)
      .field("autoTime", &Dialogue::autoTime)
      .method("ButtonActSelect", &Dialogue::ButtonActSelect);
  // Registered after Dialogue, which it names as its base. The price itself is not a field; Init
  // supplies it.
  reg.component<DialogueCost, Dialogue>("DialogueCost").field("costControl", &DialogueCost::costControl);

  // The handler and the animated close are not bound, as Init and awake set them.
  reg.component<DlgButtonUI>("DlgButtonUI")
      .field("clickSound", &DlgButtonUI::clickSound)
      .field("isOverlappdUI", &DlgButtonUI::isOverlappdUI)
      .field("otherGameURL", &DlgButtonUI::otherGameURL)
      .method("ButtonActSelect", &DlgButtonUI::ButtonActSelect)
      .method("ButtonAct_OtherGame", &DlgButtonUI::ButtonAct_OtherGame);

  using SimpleForm = void (ToasterMessage::*)(const std::string&, const std::string&);
  // SetSimpleMessage is overloaded, so its bare address would be ambiguous; the cast picks the
  // immediate form with two strings. The delayed form and the image forms cannot be called by
  // name.
  reg.component<ToasterMessage>("ToasterMessage")
      .field("storeAnchor", &ToasterMessage::storeAnchor)
      .field("displayAnchor", &ToasterMessage::displayAnchor)
      .field("simpleMsgObj", &ToasterMessage::simpleMsgObj)
      .field("imgMsgObj", &ToasterMessage::imgMsgObj)
      .field("anim", &ToasterMessage::anim)
      .method("SetSimpleMessage", static_cast<SimpleForm>(&ToasterMessage::SetSimpleMessage));
  // DisplayRoutine sends "PopSound" to whichever notice it shows, so this method name and the one
  // of ImgMsgText must stay equal to that string.
  reg.component<MsgSimpleText>("MsgSimpleText")
      .field("msgText", &MsgSimpleText::msgText)
      .field("popSound", &MsgSimpleText::popSound)
      .method("PopSound", &MsgSimpleText::PopSound);
  reg.component<ImgMsgText>("ImgMsgText")
      .field("img", &ImgMsgText::img)
      .field("msgText", &ImgMsgText::msgText)
      .field("popSound", &ImgMsgText::popSound)
      .method("PopSound", &ImgMsgText::PopSound);
  // The start time and the completed flag are not bound: they belong to a running poster and are
  // set by onEnable and update.
  reg.component<MsgSimpleTextDelayed>("MsgSimpleTextDelayed")
      .field("destroyTime", &MsgSimpleTextDelayed::destroyTime)
      .field("msg", &MsgSimpleTextDelayed::msg)
      .field("sound", &MsgSimpleTextDelayed::sound)
      .field("isRealTime", &MsgSimpleTextDelayed::isRealTime);
  reg.component<ImgMsgTextDelayed, MsgSimpleTextDelayed>("ImgMsgTextDelayed").field("spr", &ImgMsgTextDelayed::spr);

  reg.component<ToolTipUI>("ToolTipUI")
      .field("tipAnchor", &ToolTipUI::tipAnchor)
      .method("ButtonAct_Press", &ToolTipUI::ButtonAct_Press)
      .method("ButtonAct_Release", &ToolTipUI::ButtonAct_Release);

  // A currentPage given in scene data does not last, because onEnable goes back to page 0.
  reg.component<HelpPage>("HelpPage")
      .field("pageAnim", &HelpPage::pageAnim)
      .field("pageTab", &HelpPage::pageTab)
      .field("pageText", &HelpPage::pageText)
      .field("currentPage", &HelpPage::currentPage)
      .method("ButtonAct_Next", &HelpPage::ButtonAct_Next)
      .method("ButtonAct_Prev", &HelpPage::ButtonAct_Prev);
  // Init is callable by name with the tab index and a level counted from 0.
  reg.component<MsgTownLvUp>("MsgTownLvUp")
      .field("nameTab", &MsgTownLvUp::nameTab)
      .field("imageTab", &MsgTownLvUp::imageTab)
      .field("levelupText", &MsgTownLvUp::levelupText)
      .method("Init", &MsgTownLvUp::Init);

  // All settings are scene data, since no screen code fills this component. No method is bound
  // because it acts by itself in start.
  reg.component<DialogueShowcase>("DialogueShowcase")
      .field("dialogTemplate", &DialogueShowcase::dialogTemplate)
      .field("parentTag", &DialogueShowcase::parentTag)
      .field("title", &DialogueShowcase::title)
      .field("message", &DialogueShowcase::message)
      .field("yesCaption", &DialogueShowcase::yesCaption)
      .field("noCaption", &DialogueShowcase::noCaption)
      .field("iconSprite", &DialogueShowcase::iconSprite)
      .field("autoClose", &DialogueShowcase::autoClose)
      .field("cost", &DialogueShowcase::cost)
      .field("toastMessage", &DialogueShowcase::toastMessage)
      .field("toastSprite", &DialogueShowcase::toastSprite);
}
