#pragma once
// The older settings holder: a record and a component that only registers
// itself. Nothing reads either.
#include "platform/core/component.hpp"

enum class TqControlType : int { ScreenDrag = 0, ScreenTilt = 1 };

struct TqSettingData {
  bool enableSound = false;
  bool enableMusic = false;
  float soundVolume = 0;
  float musicVolume = 0;
  TqControlType controlType = TqControlType::ScreenDrag;
};

class TqSetting : public plat::Behaviour {
 public:
  TqSettingData data;

  // The last TqSetting created, or nullptr.
  static TqSetting* Instance();

  // Becomes Instance when created.
  void awake() override;
};
