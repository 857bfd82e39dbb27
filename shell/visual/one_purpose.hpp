#pragma once
// One-purpose display components: a message relay, the discipline start of
// an intro clip, numbers shown with digit meshes, the version label, the
// title screen's drifting elements, and the release of unused assets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Mesh;
class MeshFilter;
class Text;
}  // namespace plat

class TqSendMessage : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> target;

  // Sends the message `msg` to the components of `target` (see
  // plat::sendMessage); a target that does not take it, or none, is no error.
  void SendMessageToTarget(const std::string& msg);
};

// Called from events of an animation clip.
class AnimToTextChange : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> textUI;

  void ChangeText(const std::string& str);
  // Sends "START_AIRGUN", "START_SHOTGUN" or "START_AIRPISTOL" to the main
  // state machine for the discipline selected in the match state. Nothing
  // without a data hub or a main state machine.
  void EndAnimation();
};

// Shows a number with one digit mesh per slot.
class TqMeshNumberArray : public plat::Behaviour {
 public:
  std::vector<std::shared_ptr<plat::Mesh>> numberMeshs;   // index = digit
  std::vector<plat::Ref<plat::MeshFilter>> numberObject;  // the slots, left to right

  // Slot i shows the i-th digit of num's decimal text (activated, given that
  // digit's mesh) while i is below the number of digits and is deactivated
  // past it; digits beyond the last slot are not shown. A negative number
  // changes nothing; a digit with no mesh in the list leaves its slot
  // empty.
  void DisplayNumber(int32_t num);
};

// Shows "Ver {0}" with the application's version when enabled.
class AppVersionUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> versionText;  // empty: the object's own text

  void awake() override;
  void onEnable() override;
};

// Drifts along its own -x axis at `speed` units per second of game time;
// once its local x is below -500 it jumps to local x 1000 (y and z kept)
// and drifts on.
class titleElementMove : public plat::Behaviour {
 public:
  float speed = 10;

  void update() override;
};

// When disabled, drops every cached asset nobody holds any more. The full
// memory collection that gcExecute asks for has no counterpart here (no
// collector runs in this program), so the flag is kept for the scenes and
// changes nothing.
class DisableToGC : public plat::Behaviour {
 public:
  bool gcExecute = false;

  void onDisable() override;
};
