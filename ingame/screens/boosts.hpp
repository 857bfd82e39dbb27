#pragma once
// The boosts offered during a match: a button per boost on the HUD, and the
// dialog ("dlgBoost") that raises the boost one level for its price or for
// a rewarded video. Levels live in the match state (GameData).
#include <cstdint>
#include <string>

#include "core/tq_animate_close.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
class BoostStatic;
class TqCostControl;

namespace boosts {
inline constexpr const char* kDialogTemplate = "dlgBoost";
// "+5%" for a percentage boost, "+5" otherwise (one explicit sign).
std::string SignedValue(int32_t value, bool percentage);
}  // namespace boosts

class BoostInGameUI : public plat::Behaviour {
 public:
  std::string boostName;
  plat::Ref<plat::Text> effectText;
  plat::Ref<plat::GameObject> btnObj;
  plat::Ref<plat::GameObject> boostOkObject;  // the bought mark

  void onEnable() override;
  void onDisable() override;
  void UpdateUI();
  // Below the top level: opens the boost dialog for this boost.
  void ButtonSelect();

 private:
  void OnBoostLevelChange(const std::string& id, const int32_t& level);
  bool listening_ = false;
};

class DialogueBoost : public TqAnimateClose {
 public:
  std::string boostName;
  int32_t boostLevel = 0;  // when the dialog opened
  bool isDone = false;     // raised through this dialog
  plat::Ref<plat::Image> iconImage;
  plat::Ref<plat::Text> descText;
  plat::Ref<plat::Text> currentEffectText;
  plat::Ref<plat::GameObject> arrowObj;
  plat::Ref<plat::Text> nextEffectText;
  plat::Ref<TqCostControl> priceCost;
  plat::Ref<plat::GameObject> freeBtnObj;

  void Init(const std::string& name);
  // Sets the main controller's boost-menu flag, clears isDone and shows the
  // free button only when a video is ready.
  void onEnable() override;
  void onDisable() override;
  // Pays the next level's price: saved, raised by one, closed. Too little
  // money leaves the level and the dialog as they are.
  void ButtonAct_Upgrade();
  // The rewarded video: on success raised by one for free and closed.
  void ButtonAct_AdRward();

 private:
  BoostStatic* record() const;
  void raise();
};
