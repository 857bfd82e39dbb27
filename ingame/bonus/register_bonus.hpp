#pragma once
// The bonus round's types: the pop-up targets and their cluster, the clock,
// the board and the bonus screens.
namespace plat {
class TypeRegistry;
}

void registerBonusTypes(plat::TypeRegistry& reg);
