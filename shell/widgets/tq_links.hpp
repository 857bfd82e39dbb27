#pragma once
// Components that start and quit other objects together with their own.
// Names are registry names (GameObjectProvider); without a registry the
// names reach nothing.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

// Starts up every registry object named in linkedObj when its object is
// enabled and quits them when it is disabled.
class TqToggleLink : public plat::Behaviour {
 public:
  std::vector<std::string> linkedObj;

  void onEnable() override;
  void onDisable() override;
};

// When enabled with onEnableExec, or disabled with onDiableExec: starts up
// (enableTarget) or quits (otherwise) every registry object named in
// targetString, then sets every object of targetList active or inactive to
// match enableTarget.
class TqSimpleEnable : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::GameObject>> targetList;
  std::vector<std::string> targetString;
  bool onEnableExec = true;
  bool onDiableExec = false;
  bool enableTarget = true;

  void onEnable() override;
  void onDisable() override;

 private:
  void Exec();
};
