#include "tests/shell/shell_fixture.hpp"

#include <map>
#include <string>

#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/transform.hpp"
#include "shell/install.hpp"
#include "shell/register_types.hpp"
#include "tools/sounds/synth.hpp"

namespace tenring::testing {

void ShellFixture::SetUp() {
  registerShellTypes();
  EngineFixture::SetUp();
}

void ShellFixture::engineMade(plat::Engine& /*engine*/) {
  installShell();
}

void ShellFixture::startShell(std::initializer_list<const char*> sounds) {
  // Synthesised once per test program: the files never change.
  static std::map<std::string, std::string> made;
  for (const char* name : sounds) {
    auto it = made.find(name);
    if (it == made.end()) {
      auto sound = tenring::sounds::synthesize(name);
      ASSERT_TRUE(sound) << name;
      const auto bytes = tenring::sounds::encodeWav(*sound);
      it = made.emplace(name, std::string(bytes.begin(), bytes.end())).first;
    }
    writeAsset(std::string("resources/sounds/") + name + ".wav", it->second);
  }
  writeAsset("config/game.json", R"({"saveFile": {"encryptKey1": "abcdefgh", "encryptKey2": "12345678"},
    "protectedEntries": {"seedFirstLetter": "c", "seedStride": 5},
    "store": {"reviewURL": "https://example.com/store"}})");
  useScratchAssets();
  StartFlagState::isStart(true);
  auto backend = std::make_unique<plat::NullAudioBackend>();
  log_ = backend.get();
  plat::setAudioBackend(std::move(backend));
  engine().createObject("Settings").addComponent<SettingData>();
  ASSERT_NE(SettingData::Instance(), nullptr);
}

SettingData& ShellFixture::settings() {
  return *SettingData::Instance();
}

std::shared_ptr<plat::AudioClip> ShellFixture::clip(const std::string& name) {
  auto c = engine().resources().load<plat::AudioClip>("sounds/" + name);
  EXPECT_TRUE(c) << name;
  return c;
}

std::vector<std::string> ShellFixture::plays() const {
  std::vector<std::string> out;
  for (const auto& e : log_->log())
    if (e.event == plat::AudioEvent::Play) out.push_back(e.clip);
  return out;
}

const plat::AudioLogEntry* ShellFixture::last(plat::AudioEvent e) const {
  const auto& l = log_->log();
  for (auto it = l.rbegin(); it != l.rend(); ++it)
    if (it->event == e) return &*it;
  return nullptr;
}

void ShellFixture::tap(const plat::GameObject& element) {
  const plat::RectTransform* rt = element.rectTransform();
  ASSERT_NE(rt, nullptr) << element.name();
  const auto corners = rt->worldCorners();
  const plat::Vec2 at((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  engine().input().touchDown(1, at);
  step();
  engine().input().touchUp(1, at);
  step();
}

void ShellFixture::pressBack() {
  engine().input().backKey();
  step();
}

}  // namespace tenring::testing
