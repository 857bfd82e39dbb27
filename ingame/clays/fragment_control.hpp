#pragma once
// FragmentControl: the pieces of a broken clay. When the set is made it
// notes every child of fragmentAnchor (its object, local position and local
// angles) and holds their rigid bodies still; each time it becomes active
// it puts the pieces back, blows them apart from exploPoint with a random
// strength and spin, gives each a random life and plays breakSound. A piece
// whose life has run out stops counting, and the set destroys itself when
// none is left (the pieces keep tumbling until then).
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class FragmentControl : public plat::Behaviour {
 public:
  static constexpr float kExplosionRadius = 10.f;

  plat::Ref<plat::Transform> exploPoint;
  plat::Ref<plat::Transform> fragmentAnchor;
  float exploPower = 500;
  float exploPowerVariable = 100;
  float torqueSpeed = 200;
  float life = 2;
  float lifeVariable = 1;
  // Per fragment, in child order.
  std::vector<float> lifeArray;  // time of death; -1 once dead
  std::vector<plat::Ref<plat::GameObject>> fragmentObjectArray;
  std::vector<plat::Vec3> fragmentObjectPos;
  std::vector<plat::Vec3> fragmentObjectRot;
  float fragmentCount = 0;  // fragments still alive
  float startTime = 0;
  std::string breakSound;
  bool isActive = false;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void collect();
};
