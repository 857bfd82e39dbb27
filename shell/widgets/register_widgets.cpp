/*
 * Gives the widget components, their fields and their callable operations the string names by
 * which scene data, buttons and state machines reach them. Each helper handles one family and
 * enters a base type ahead of the types that name it as their second template argument. Enum names
 * go in through a separate call at the top of the helper that needs them. The strings are a
 * contract with scene data, so renaming a C++ member does not require, or imply, renaming its
 * string.
 */
#include "shell/widgets/register_widgets.hpp"

#include "core/tq_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/bottom_menu_ui.hpp"
#include "shell/widgets/tq_button_to_action.hpp"
#include "shell/widgets/tq_buttons.hpp"
#include "shell/widgets/tq_links.hpp"
#include "shell/widgets/tq_select.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

void registerButtons(plat::TypeRegistry& reg) {
  // The numbers repeat the values of the enum in tq_buttons.hpp and must change with them.
  // "ParentPos" stands for 1, for example, which TqButtonToSpawn::ButtonAct takes as the parent's
  // world position.
  plat::registerEnumNames<TqButtonToSpawn::PositionType>({{"OwnerPos", 0}, {"ParentPos", 1}, {"Ignore", 2}});

  // ButtonAct is virtual, so this one member pointer runs the override of whichever subclass the
  // component is. btn is listed too, but awake overwrites it with the button found on the same
  // object, so a value set earlier does not last.
  reg.component<TqButtonToAction>("TqButtonToAction")
      .field("btn", &TqButtonToAction::btn)
      .method("ButtonAct", &TqButtonToAction::ButtonAct);
  // Close gets no name of its own here. ButtonAct is the way in, and it decides between closing
  // now and waiting for the end of the frame.
  reg.component<TqButtonToClose, TqButtonToAction>("TqButtonToClose")
      .field("parentObj", &TqButtonToClose::parentObj)
      .field("closeAndDestroy", &TqButtonToClose::closeAndDestroy)
      .field("ignoreWaitEndOfFrame", &TqButtonToClose::ignoreWaitEndOfFrame);
  // prefabObj and prefabName are not alternatives: with both set, one press can make two copies.
  // loadResource affects only the named one.
  reg.component<TqButtonToInstance, TqButtonToAction>("TqButtonToInstance")
      .field("prefabObj", &TqButtonToInstance::prefabObj)
      .field("prefabName", &TqButtonToInstance::prefabName)
      .field("arg", &TqButtonToInstance::arg)
      .field("parentTag", &TqButtonToInstance::parentTag)
      .field("loadResource", &TqButtonToInstance::loadResource);
  // The three targets add up, so one press can send the same message and arg to the own object,
  // targetObject and a named object.
  reg.component<TqButtonToMessage, TqButtonToAction>("TqButtonToMessage")
      .field("messageToSelf", &TqButtonToMessage::messageToSelf)
      .field("targetObject", &TqButtonToMessage::targetObject)
      .field("targetObjectName", &TqButtonToMessage::targetObjectName)
      .field("message", &TqButtonToMessage::message)
      .field("arg", &TqButtonToMessage::arg);
  // url_ios is accepted as a field although a press opens url alone.
  reg.component<TqButtonToOpenURL, TqButtonToAction>("TqButtonToOpenURL")
      .field("url", &TqButtonToOpenURL::url)
      .field("url_ios", &TqButtonToOpenURL::url_ios);
  // The key "toggelObject" is spelled as the member is, and TqButtonToToggleObject below uses the
  // same key. Respelling it here would cut it off from scene data written with this spelling.
  reg.component<TqButtonToRadioToggle, TqButtonToAction>("TqButtonToRadioToggle")
      .field("toggleObjectName", &TqButtonToRadioToggle::toggleObjectName)
      .field("toggelObject", &TqButtonToRadioToggle::toggelObject)
      .field("siblingToggleObjName", &TqButtonToRadioToggle::siblingToggleObjName)
      .field("siblingToggleObj", &TqButtonToRadioToggle::siblingToggleObj)
      .field("arg", &TqButtonToRadioToggle::arg)
      .field("enableTogether", &TqButtonToRadioToggle::enableTogether)
      .field("disableTogether", &TqButtonToRadioToggle::disableTogether)
      .field("startAndDisable", &TqButtonToRadioToggle::startAndDisable);
  // Takes the same panel fields as the radio form, without the sibling lists. When enableTogether
  // and startAndDisable are both set, onEnable follows enableTogether.
  reg.component<TqButtonToToggleObject, TqButtonToAction>("TqButtonToToggleObject")
      .field("toggelObject", &TqButtonToToggleObject::toggelObject)
      .field("toggleObjectName", &TqButtonToToggleObject::toggleObjectName)
      .field("arg", &TqButtonToToggleObject::arg)
      .field("enableTogether", &TqButtonToToggleObject::enableTogether)
      .field("disableTogether", &TqButtonToToggleObject::disableTogether)
      .field("startAndDisable", &TqButtonToToggleObject::startAndDisable);
  reg.component<TqButtonToTabSelect, TqButtonToAction>("TqButtonToTabSelect")
      .field("tabSelect", &TqButtonToTabSelect::tabSelect)
      .field("selectNum", &TqButtonToTabSelect::selectNum);
  // There are no fields to list; the entry makes the type known by its name.
  reg.component<TqButtonToInitGame, TqButtonToAction>("TqButtonToInitGame");
  reg.component<TqButtonToSoundPop, TqButtonToAction>("TqButtonToSoundPop")
      .field("soundName", &TqButtonToSoundPop::soundName);
  // A parentTransform that is already set wins; parentTag is read only while the transform is
  // empty.
  reg.component<TqButtonToSpawn, TqButtonToAction>("TqButtonToSpawn")
      .field("poolName", &TqButtonToSpawn::poolName)
      .field("prefabObj", &TqButtonToSpawn::prefabObj)
      .field("parentTransform", &TqButtonToSpawn::parentTransform)
      .field("parentTag", &TqButtonToSpawn::parentTag)
      .field("positionType", &TqButtonToSpawn::positionType)
      .field("dontBeChild", &TqButtonToSpawn::dontBeChild);
}

void registerTabs(plat::TypeRegistry& reg) {
  // The numbers are written out by hand, so a change to the values of TqTab::StartType has to be
  // repeated here.
  plat::registerEnumNames<TqTab::StartType>({{"DontInit", 0}, {"InitWithOnEnable", 1}, {"InitWithAwake", 2}});

  // TabSelect is also what TqButtonToTabSelect calls through its TqTab reference, so a button can
  // drive the groups below without knowing which kind it has.
  reg.component<TqTab>("TqTab")
      .field("firstTabs", &TqTab::firstTabs)
      .field("startType", &TqTab::startType)
      .field("currentTabs", &TqTab::currentTabs)
      .field("tabLength", &TqTab::tabLength)
      .method("GetTabLength", &TqTab::GetTabLength)
      .method("GetCurrentTabObject", &TqTab::GetCurrentTabObject)
      .method("OutOfRange", &TqTab::OutOfRange)
      .method("ActivateEntity", &TqTab::ActivateEntity)
      .method("DeactivateEntity", &TqTab::DeactivateEntity)
      .method("TabSelect", &TqTab::TabSelect)
      .method("TabAllActive", &TqTab::TabAllActive)
      .method("GetCurrentTab", &TqTab::GetCurrentTab);
  // The TqTab entry has no tabs field, so each derived group lists its own.
  reg.component<TqTabSelect, TqTab>("TqTabSelect").field("tabs", &TqTabSelect::tabs);
  // This group and the text colour group below share the keys "activeColor" and "deactieColor",
  // the second spelled as the member is.
  reg.component<TqTabColorSelect, TqTab>("TqTabColorSelect")
      .field("tabs", &TqTabColorSelect::tabs)
      .field("activeColor", &TqTabColorSelect::activeColor)
      .field("deactieColor", &TqTabColorSelect::deactieColor);
  reg.component<TqTabTextColorSelect, TqTab>("TqTabTextColorSelect")
      .field("tabs", &TqTabTextColorSelect::tabs)
      .field("activeColor", &TqTabTextColorSelect::activeColor)
      .field("deactieColor", &TqTabTextColorSelect::deactieColor);
  reg.component<TqTabImageSelect, TqTab>("TqTabImageSelect")
      .field("tabs", &TqTabImageSelect::tabs)
      .field("activeSprite", &TqTabImageSelect::activeSprite)
      .field("deactieSprite", &TqTabImageSelect::deactieSprite);
  reg.component<TqTabImageAssign, TqTab>("TqTabImageAssign")
      .field("tabs", &TqTabImageAssign::tabs)
      .field("targetImage", &TqTabImageAssign::targetImage)
      .field("makeNativeSize", &TqTabImageAssign::makeNativeSize);
  reg.component<TqTabSpriteSelect, TqTab>("TqTabSpriteSelect")
      .field("tabs", &TqTabSpriteSelect::tabs)
      .field("targetSprite", &TqTabSpriteSelect::targetSprite);
  // "activateScle" and "deactivateScale" are not spelled alike, and scene data has to use each
  // exactly as written.
  reg.component<TqTabScaleSelect, TqTab>("TqTabScaleSelect")
      .field("tabs", &TqTabScaleSelect::tabs)
      .field("activateScle", &TqTabScaleSelect::activateScle)
      .field("deactivateScale", &TqTabScaleSelect::deactivateScale)
      .field("animateSelect", &TqTabScaleSelect::animateSelect);
  reg.component<TqTabPosSelect, TqTab>("TqTabPosSelect")
      .field("tabs", &TqTabPosSelect::tabs)
      .field("selectObj", &TqTabPosSelect::selectObj)
      .field("posOffset", &TqTabPosSelect::posOffset)
      .field("animateSelect", &TqTabPosSelect::animateSelect)
      .field("isWorldCood", &TqTabPosSelect::isWorldCood);
  // No TqTab base is named here, so startType, firstTabs and TabSelect are listed again for this
  // type.
  reg.component<TqTabGroupSelect>("TqTabGroupSelect")
      .field("tabGroup", &TqTabGroupSelect::tabGroup)
      .field("startType", &TqTabGroupSelect::startType)
      .field("firstTabs", &TqTabGroupSelect::firstTabs)
      .method("TabSelect", &TqTabGroupSelect::TabSelect);
}

void registerSelectors(plat::TypeRegistry& reg) {
  // The selectors are a family apart from the tabs, with names of their own for the length, the
  // current choice and the operations. Callers by name must write "ActivateSelectImmediatley" as
  // it stands.
  reg.component<TqSelect>("TqSelect")
      .field("firstSelect", &TqSelect::firstSelect)
      .field("dontInit", &TqSelect::dontInit)
      .field("selectLength", &TqSelect::selectLength)
      .field("currentSelect", &TqSelect::currentSelect)
      .method("GetSelectLength", &TqSelect::GetSelectLength)
      .method("ActivateSelect", &TqSelect::ActivateSelect)
      .method("ActivateSelectImmediatley", &TqSelect::ActivateSelectImmediatley)
      .method("Select", &TqSelect::Select);
  // The position and rotation selectors share their keys except for the list, which is posSelect
  // here and rotSelect below.
  reg.component<TqSelectPosition, TqSelect>("TqSelectPosition")
      .field("target", &TqSelectPosition::target)
      .field("posSelect", &TqSelectPosition::posSelect)
      .field("isLocal", &TqSelectPosition::isLocal)
      .field("animTime", &TqSelectPosition::animTime)
      .field("easeType", &TqSelectPosition::easeType);
  reg.component<TqSelectRotate, TqSelect>("TqSelectRotate")
      .field("target", &TqSelectRotate::target)
      .field("rotSelect", &TqSelectRotate::rotSelect)
      .field("isLocal", &TqSelectRotate::isLocal)
      .field("animTime", &TqSelectRotate::animTime)
      .field("easeType", &TqSelectRotate::easeType);
}

void registerLinks(plat::TypeRegistry& reg) {
  reg.component<TqToggleLink>("TqToggleLink").field("linkedObj", &TqToggleLink::linkedObj);
  // Both switches are plain keys, and the second is "onDiableExec", as the member is spelled.
  reg.component<TqSimpleEnable>("TqSimpleEnable")
      .field("targetList", &TqSimpleEnable::targetList)
      .field("targetString", &TqSimpleEnable::targetString)
      .field("onEnableExec", &TqSimpleEnable::onEnableExec)
      .field("onDiableExec", &TqSimpleEnable::onDiableExec)
      .field("enableTarget", &TqSimpleEnable::enableTarget);
}

void registerBottomMenu(plat::TypeRegistry& reg) {
  // TqObject is named as the base but is not entered by any helper here, so it has to be in the
  // registry beforehand. Of the class's own functions only the press handlers get names; Startup
  // and ShowBackButton do not.
  reg.component<BottomMenuUI, TqObject>("BottomMenuUI")
      .field("backBtnObj", &BottomMenuUI::backBtnObj)
      .method("ButtonAct_Back", &BottomMenuUI::ButtonAct_Back)
      .method("ButtonAct_SendEvent", &BottomMenuUI::ButtonAct_SendEvent)
      .method("ButtonAct_ToggleObject", &BottomMenuUI::ButtonAct_ToggleObject);
}

}  // namespace

// No helper names a base type that another helper enters, so a new type belongs in the helper that
// holds its base, below that base.
void registerWidgetTypes(plat::TypeRegistry& reg) {
  registerButtons(reg);
  registerTabs(reg);
  registerSelectors(reg);
  registerLinks(reg);
  registerBottomMenu(reg);
}
