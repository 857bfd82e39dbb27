#pragma once
// The outfits: the first-person rig and the third-person figure dressed
// with the worn items each time they become active (with a data hub, after
// start-up). The models come from the items' playable templates by path; a
// missing one is reported once and the place is left as it is.
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class TqTab;
namespace plat {
class Animator;
class GameObject;
class Renderer;
class Transform;
}  // namespace plat

class CharOutfit : public plat::Behaviour {
 public:
  static constexpr int32_t kBareTab = 0, kGlovedTab = 1;

  plat::Ref<plat::Animator> anim;
  plat::Ref<plat::Renderer> gloveRenderer;
  plat::Ref<TqTab> gloveTab;
  plat::Ref<plat::Transform> fpsCamPoint;  // the camera rig's place; may be empty

  // The last outfit made, or nullptr.
  static CharOutfit* Instance();

  // Dresses the guns of the derived kinds; nothing in the base.
  virtual void UpdateOutfit() {}
  // Plays a sound of the table, for animation events.
  void SoundPop(const std::string& soundName);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 protected:
  // Fills `point` with the resource template at `path`; nullptr (reported
  // once per path) when there is none. Nothing for an empty point or path.
  static plat::GameObject* Dress(plat::Transform* point, const std::string& path);
  // The worn item of a type's record, or nullptr.
  static const class ItemStatic* Worn(int32_t itemType);
  // After the camera rig is placed: the air pistol adds its zoom.
  virtual void CameraPlaced(plat::GameObject& /*camObj*/) {}

 private:
  void dressGloves();
  void placeCamera();
};

class AirgunCharOutfit : public CharOutfit {
 public:
  plat::Ref<plat::Transform> gunBodyPoint;
  plat::Ref<plat::Transform> scopePoint;
  void UpdateOutfit() override;
};

class AirpistolCharOutfit : public CharOutfit {
 public:
  plat::Ref<plat::Transform> gunBodyPoint;
  plat::Ref<plat::Transform> gogglePoint;
  void UpdateOutfit() override;

 protected:
  void CameraPlaced(plat::GameObject& camObj) override;
};

class ShotgunCharOutfit : public CharOutfit {
 public:
  plat::Ref<plat::Transform> gunBodyPoint;
  plat::Ref<plat::Transform> gunBarrelPoint;
  bool useBullet = true;
  plat::Ref<plat::Transform> gunBulletPoint1, gunBulletPoint2;
  plat::Ref<plat::Transform> placeBulletPoint1, placeBulletPoint2;
  plat::Ref<plat::GameObject> popOutBulletPrefab;
  plat::Ref<plat::GameObject> gunFireFxPrefab;
  plat::Ref<plat::Transform> firePoint;

  void UpdateOutfit() override;
  // 0 both shells in the gun; 1 gun shell 2 and placed shell 1; 2 gun
  // shell 1 and placed shell 1; 3 both placed shells; other values none.
  // Only with useBullet.
  void SetBulletDisplay(int32_t num);
  void PopOutBullet();
  void GunFire();
};

// Passes the animation event GunFire on to its outfit.
class AnimationGunFireEvent : public plat::Behaviour {
 public:
  plat::Ref<ShotgunCharOutfit> outfit;
  void GunFire();
};
