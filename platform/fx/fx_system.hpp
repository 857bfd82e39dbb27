#pragma once
// The engine system that steps particle systems once a frame, in the update
// phase (after the behaviours' updates and routines).
#include <vector>

#include "platform/core/engine.hpp"

namespace plat {
class ParticleSystem;
}

namespace plat::detail {

class FxSystem : public EngineSystem {
 public:
  // The system of the current engine; made and added to the engine on first use.
  static FxSystem& current();
  FxSystem();

  // Systems add themselves when first enabled; entries of destroyed ones are
  // dropped, disabled and paused ones skipped.
  void add(ParticleSystem& p);

  void update(float dt) override;

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace plat::detail
