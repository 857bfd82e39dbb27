#include "core/register_types.hpp"

#include "core/tq_pair_control.hpp"
#include "core/value_codecs.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/register_types.hpp"

void registerCoreKitTypes() {
  static const int key = 0;
  plat::registerUiTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<TqPairControl>("TqPairControl").field("key", &TqPairControl::key).field("val", &TqPairControl::val);
}
