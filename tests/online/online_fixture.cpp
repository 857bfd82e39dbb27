#include "tests/online/online_fixture.hpp"

#include <fstream>
#include <sstream>

#include "core/game_object_provider.hpp"
#include "online/online_config.hpp"

namespace online_testing {

void OnlineFixture::writeOnlineConfig(const std::string& timeServiceURL) {
  std::string text = "{\"networkTime\": {\"serviceURL\": \"" + timeServiceURL + "\"},\n \"achievements\": {";
  bool first = true;
  for (std::string_view role : OnlineConfigFile::AchievementRoles()) {
    text += std::string(first ? "" : ", ") + "\"" + std::string(role) + "\": \"id." + std::string(role) + "\"";
    first = false;
  }
  text += "},\n \"leaderboards\": {";
  first = true;
  for (std::string_view role : OnlineConfigFile::LeaderboardRoles()) {
    text += std::string(first ? "" : ", ") + "\"" + std::string(role) + "\": \"id." + std::string(role) + "\"";
    first = false;
  }
  text += "}}";
  writeAsset("config/online.json", text);
}

void OnlineFixture::copyGameConfig() {
  std::ifstream in(repositoryAssetDir() / "config" / "game.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  writeAsset("config/game.json", text.str());
}

DataClass& OnlineFixture::makeHub() {
  return make<DataClass>("dataClass");
}

SettingData& OnlineFixture::makeSettings() {
  return make<SettingData>("setting");
}

void OnlineFixture::makeRegistry(const std::vector<plat::GameObject*>& objects) {
  plat::GameObject& g = engine().createObject("gameObjectProvider");
  g.setActive(false);
  auto* provider = g.addComponent<GameObjectProvider>();
  for (plat::GameObject* o : objects) provider->preparedObjects.emplace_back(o);
  g.setActive(true);
}

}  // namespace online_testing
