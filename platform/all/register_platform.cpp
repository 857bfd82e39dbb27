#include "platform/all/register_platform.hpp"

#include "platform/anim/register_types.hpp"
#include "platform/audio/register_types.hpp"
#include "platform/fsm/register_types.hpp"
#include "platform/fx/register_types.hpp"
#include "platform/render/register_types.hpp"
#include "platform/service_ui/register_types.hpp"
#include "platform/space/register_types.hpp"
#include "platform/ui/register_types.hpp"

namespace plat {

void registerPlatformTypes() {
  // Order matters where a type derives from another area's type.
  registerSpaceTypes();
  registerRenderTypes();
  registerUiTypes();
  registerServiceUiTypes();
  registerAnimTypes();
  registerFxTypes();
  registerAudioTypes();
  registerFsmTypes();
}

}  // namespace plat
