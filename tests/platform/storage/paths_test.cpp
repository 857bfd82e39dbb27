#include "platform/storage/paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat::storage {
namespace {

// Sets the variables a case needs and puts the old ones back afterwards.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) set(kNames[i], saved_[i]);
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(PathsTest, FollowsXdgRulesWithHomeAndCurrentDirectoryFallbacks) {
  using std::nullopt;
  struct Case {
    const char* name;
    std::optional<std::string> home, dataHome, configHome;
    std::string data, config;  // "<cwd>" stands for the current directory
  };
  const Case cases[] = {
      {"xdg set", "/home/p", "/xdg/data", "/xdg/config", "/xdg/data/tenring", "/xdg/config/tenring"},
      {"xdg unset", "/home/p", nullopt, nullopt, "/home/p/.local/share/tenring", "/home/p/.config/tenring"},
      {"xdg empty", "/home/p", "", "", "/home/p/.local/share/tenring", "/home/p/.config/tenring"},
      {"xdg relative is ignored", "/home/p", "rel/data", "rel/config", "/home/p/.local/share/tenring",
       "/home/p/.config/tenring"},
      {"one of each", "/home/p", "/xdg/data", nullopt, "/xdg/data/tenring", "/home/p/.config/tenring"},
      {"no home", nullopt, nullopt, nullopt, "<cwd>/.local/share/tenring", "<cwd>/.config/tenring"},
      {"empty home", "", nullopt, nullopt, "<cwd>/.local/share/tenring", "<cwd>/.config/tenring"},
      {"no home but xdg", nullopt, "/xdg/data", "/xdg/config", "/xdg/data/tenring", "/xdg/config/tenring"},
  };
  const std::string cwd = std::filesystem::current_path().string();
  const auto expand = [&](std::string s) {
    if (s.rfind("<cwd>", 0) == 0) s = cwd + s.substr(5);
    return std::filesystem::path(s);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set("HOME", c.home);
    set("XDG_DATA_HOME", c.dataHome);
    set("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(defaultDataDir(), expand(c.data));
    EXPECT_EQ(defaultConfigDir(), expand(c.config));
  }
}

}  // namespace
}  // namespace plat::storage
