#pragma once
// Tab groups: one entry of a list shown as selected and the others as not,
// the way each variant shows it (objects on and off, colours, pictures,
// scales, a marker moved onto the entry).
//
// TabSelect(num) sets currentTabs to num, calls OutOfRange when num lies
// outside 0..tabLength-1, then ActivateEntity(i) for i == num and
// DeactivateEntity(i) for every other entry, so an out-of-range number
// deactivates them all. Selecting the tab already selected applies the same
// states again. A group computes tabLength when created and selects
// firstTabs then (startType InitWithAwake) or whenever it is enabled
// (InitWithOnEnable). TabSelect and TabAllActive recount the list first, so
// a group called before it was first active, or whose list changed, still
// covers every entry.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Graphic;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace plat

class TqTab : public plat::Behaviour {
 public:
  enum class StartType : int32_t { DontInit = 0, InitWithOnEnable = 1, InitWithAwake = 2 };
  // currentTabs after TabAllActive.
  static constexpr int32_t kAllActive = -2;

  int32_t firstTabs = 0;
  StartType startType = StartType::DontInit;
  int32_t currentTabs = 0;
  int32_t tabLength = 0;

  // Overridable, in this order. GetTabLength sets and returns tabLength (0
  // in the base); GetCurrentTabObject gives the selected entry's object
  // (none in the base); the other three do nothing in the base.
  virtual int32_t GetTabLength();
  virtual plat::GameObject* GetCurrentTabObject();
  virtual void OutOfRange();
  virtual void ActivateEntity(int32_t num);
  virtual void DeactivateEntity(int32_t num);

  void TabSelect(int32_t num);
  // Activates every entry; currentTabs becomes kAllActive.
  void TabAllActive();
  int32_t GetCurrentTab() const { return currentTabs; }

  void awake() override;
  void onEnable() override;

 protected:
  // Whether num indexes the list (after GetTabLength).
  bool InRange(int32_t num) const { return num >= 0 && num < tabLength; }
};

// Objects: the selected one active, the others inactive.
class TqTabSelect : public TqTab {
 public:
  std::vector<plat::Ref<plat::GameObject>> tabs;

  int32_t GetTabLength() override;
  // The selected object; none when nothing (or every entry) is selected.
  plat::GameObject* GetCurrentTabObject() override;
  void ActivateEntity(int32_t num) override;
  void DeactivateEntity(int32_t num) override;
};

// Graphics tinted activeColor or deactieColor.
class TqTabColorSelect : public TqTab {
 public:
  std::vector<plat::Ref<plat::Graphic>> tabs;
  plat::Color activeColor{1, 1, 1, 1};
  plat::Color deactieColor{1, 1, 1, 1};

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
  void DeactivateEntity(int32_t num) override;
};

// Texts tinted activeColor or deactieColor.
class TqTabTextColorSelect : public TqTab {
 public:
  std::vector<plat::Ref<plat::Text>> tabs;
  plat::Color activeColor{1, 1, 1, 1};
  plat::Color deactieColor{1, 1, 1, 1};

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
  void DeactivateEntity(int32_t num) override;
};

// Images showing activeSprite or deactieSprite.
class TqTabImageSelect : public TqTab {
 public:
  std::vector<plat::Ref<plat::Image>> tabs;
  std::shared_ptr<plat::Sprite> activeSprite;
  std::shared_ptr<plat::Sprite> deactieSprite;

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
  void DeactivateEntity(int32_t num) override;
};

// Pictures, the selected one shown by targetImage (sized to the picture
// with makeNativeSize); unselected entries do nothing.
class TqTabImageAssign : public TqTab {
 public:
  std::vector<std::shared_ptr<plat::Sprite>> tabs;
  plat::Ref<plat::Image> targetImage;
  bool makeNativeSize = false;

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
};

// Pictures, the selected one shown by the image element targetSprite.
class TqTabSpriteSelect : public TqTab {
 public:
  std::vector<std::shared_ptr<plat::Sprite>> tabs;
  plat::Ref<plat::Image> targetSprite;

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
};

// Objects scaled to activateScle or deactivateScale, at once or (with
// animateSelect) by a tween of kAnimTime seconds with the in-out sine
// curve that first stops the entry's other tweens.
class TqTabScaleSelect : public TqTab {
 public:
  static constexpr float kAnimTime = 0.1f;

  std::vector<plat::Ref<plat::GameObject>> tabs;
  plat::Vec3 activateScle{1.f};
  plat::Vec3 deactivateScale{1.f};
  bool animateSelect = false;

  int32_t GetTabLength() override;
  void ActivateEntity(int32_t num) override;
  void DeactivateEntity(int32_t num) override;

 private:
  void ScaleTo(int32_t num, plat::Vec3 scale);
};

// A marker (selectObj) shown on the selected object, at its world position
// (isWorldCood) or local position plus posOffset, at once or (with
// animateSelect) by a move tween of kAnimTime seconds with the in-out sine
// curve that first stops the marker's other tweens. An out-of-range number
// hides the marker; unselected entries do nothing.
class TqTabPosSelect : public TqTab {
 public:
  static constexpr float kAnimTime = 0.1f;

  std::vector<plat::Ref<plat::GameObject>> tabs;
  plat::Ref<plat::GameObject> selectObj;
  plat::Vec3 posOffset{0.f};
  bool animateSelect = false;
  bool isWorldCood = false;

  int32_t GetTabLength() override;
  void OutOfRange() override;
  void ActivateEntity(int32_t num) override;
};

// Several tab groups driven as one: TabSelect(num) selects num on each group
// of tabGroup in order. It selects firstTabs itself when created
// (InitWithAwake) or enabled (InitWithOnEnable).
class TqTabGroupSelect : public plat::Behaviour {
 public:
  std::vector<plat::Ref<TqTab>> tabGroup;
  TqTab::StartType startType = TqTab::StartType::DontInit;
  int32_t firstTabs = 0;

  void TabSelect(int32_t num);

  void awake() override;
  void onEnable() override;
};
