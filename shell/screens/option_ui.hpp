#pragma once
// The options screen (volumes, aim sensitivity, the language shown) and its
// two pickers: the language list and the 93 national flags. Each writes the
// settings to the stored preferences when it is hidden.
#include <cstdint>
#include <string>
#include <vector>

#include "core/tq_animate_close.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/signal.hpp"

namespace plat {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace plat

class OptionUI : public TqAnimateClose {
 public:
  plat::Ref<plat::Text> langaugeNameText;
  plat::Ref<plat::Text> sensitiveText;
  plat::Ref<plat::GameObject> soundStateMark;
  plat::Ref<plat::GameObject> musicStateMark;
  plat::Ref<plat::Slider> sensitiveSlider;
  // The maker's page in the application store, from the screen's data.
  std::string otherGameURL;

  void Refresh();
  // The slider moved: the sensitivity and its text.
  void OnSensitiveChange(float value);
  void ButtonAct_Effect();
  void ButtonAct_Music();
  // Opens otherGameURL in the player's browser; nothing when it is empty.
  void ButtonAct_OtherGame();
  void OnLocalize();

  void onEnable() override;
  void onDisable() override;

 private:
  void showSensitive();
  plat::Ref<plat::Slider> connectedSlider_;
  plat::Signal<float>::Id sliderConnection_ = 0;
};

struct LanEntity {
  std::string id;  // the language code
  plat::Ref<plat::Image> bgImage;
};

class LanSelectUI : public plat::Behaviour {
 public:
  std::vector<LanEntity> lanEntity;

  void Refresh();
  void ButtonAct_Select(const std::string& code);

  void onEnable() override;
  void onDisable() override;
};

class FlagSelectSlot;

class FlagSelectUI : public plat::Behaviour {
 public:
  // Three flags a row, a row 104 units high; the list scrolls between these.
  static constexpr int32_t kFlagsPerRow = 3;
  static constexpr float kRowPitch = 104;
  static constexpr float kScrollMin = 658;
  static constexpr float kScrollMax = 2648;

  std::vector<plat::Ref<FlagSelectSlot>> flagSelect;
  plat::Ref<plat::Transform> scrollAnchor;
  int32_t oldSelectNum = 0;

  // A slot's choice: the settings' flag, and "flagCode" raised.
  void SelectFlag(int32_t selectNum);

  void onEnable() override;
  void onDisable() override;

 private:
  void refreshSlot(int32_t num);
};

class FlagSelectSlot : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> selectBg;
  plat::Ref<plat::Image> flagImage;
  plat::Ref<plat::Text> flagText;

  plat::Ref<FlagSelectUI> activator;
  int32_t flagNum = 0;

  void Init(FlagSelectUI* owner, int32_t num);
  // The selection mark only.
  void Refresh();
  // Sends "SelectFlag" with the slot's number to the activator.
  void ButtonAct_select();
};

namespace plat {
// {"id": "korean", "bgImage": {"ref": "language/List/Korean"}}
template <>
struct FieldCodec<LanEntity> {
  static bool read(LanEntity& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
