// Effects taken from the registry of named objects.
#include "core/game_object_provider.hpp"
#include "core/utility.hpp"
#include "platform/core/game_object.hpp"

namespace TqUtility {

plat::GameObject* effectPop(std::string_view oType, plat::Vec3 pos) {
  plat::GameObject* obj = GameObjectProvider::GetObject(oType);
  if (!obj) return nullptr;
  obj->transform().setPosition(pos);
  GameObjectProvider::StartupObject(obj);
  return obj;
}

}  // namespace TqUtility
