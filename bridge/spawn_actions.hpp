#pragma once
// The state-machine actions that make screen objects: from the scene's
// templates (PMInstance) or from named object pools (PLInstance). Both run
// on state entry, or with actionInStateExit when the state is left (the
// action always finishes on entry).
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/fsm/action.hpp"
#include "platform/fsm/fsm_value.hpp"

namespace plat {
class GameObject;
}

namespace bridge {

// For each objs[i]: a copy of the template of that name (PrefabProvider),
// not started up, under the active object tagged parents[i] (no parent for
// an empty entry), stored in variable[i] when there is one. parents needs
// an entry for each template.
class PMInstance : public plat::fsm::Action {
 public:
  bool actionInStateExit = false;
  std::vector<std::string> parents;
  std::vector<std::string> objs;
  std::vector<plat::fsm::FsmVar<plat::Ref<plat::GameObject>>> variable;

  void reset() override;
  void onEnter() override;
  void onExit() override;
  plat::Result<void> errorCheck() override;

 private:
  void make();
};

// For each objs[i]: a copy of that template from the pool poolName[i]. When
// i is inside `parent`: no parent for an empty entry, else under the active
// object tagged parent[i] (on entry placed at the parent's origin with no
// rotation and unit scale; on exit where the pool put it), stored in
// variable[i] when there is one. Beyond `parent`: no parent, stored nowhere.
class PLInstance : public plat::fsm::Action {
 public:
  bool actionInStateExit = false;
  std::vector<std::string> poolName;
  std::vector<std::string> objs;
  std::vector<std::string> parent;
  std::vector<plat::fsm::FsmVar<plat::Ref<plat::GameObject>>> variable;

  void reset() override;
  void onEnter() override;
  void onExit() override;
  plat::Result<void> errorCheck() override;

 private:
  void spawn(bool onEntry);
};

}  // namespace bridge
