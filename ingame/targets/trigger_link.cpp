/*
 * Relays a collider's hit to the linked controller object as a named message.
 */
#include "ingame/targets/trigger_link.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"

bool TriggerLink::PassHit() {
  plat::GameObject* control = targetControl.get();
  return control && plat::sendMessage(*control, hitOperation) > 0;
}
