#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/app.hpp"
#include "platform/core/browser.hpp"
#include "platform/web/reachability.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using namespace std::chrono_literals;
using plat::Reachability;

class NetTest : public tenring::testing::EngineFixture {};

TEST_F(NetTest, ReachabilityOverrideHoldsForItsEngineOnly) {
  const Reachability device = plat::Net::reachability();
  for (Reachability r : {Reachability::None, Reachability::Carrier, Reachability::LocalArea}) {
    plat::Net::setReachabilityOverride(r);
    EXPECT_EQ(plat::Net::reachability(), r);
  }
  plat::Net::setReachabilityOverride(std::nullopt);
  EXPECT_EQ(plat::Net::reachability(), device);

  plat::Net::setReachabilityOverride(device == Reachability::None ? Reachability::LocalArea : Reachability::None);
  restartEngine();
  EXPECT_EQ(plat::Net::reachability(), device) << "a new engine starts without the old override";
}

TEST_F(NetTest, AddressesOpenWithTheEnginesOwnBrowser) {
  EXPECT_TRUE(plat::App::openUrl("https://example.invalid/store"));
  EXPECT_FALSE(plat::App::openUrl("file:///etc/passwd"));
  EXPECT_FALSE(plat::App::openUrl("store"));
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
  {
    // An engine nobody gave a browser has the desktop's, not the one of the
    // engine before it.
    plat::Engine inner(options());
    EXPECT_NE(dynamic_cast<plat::DesktopBrowser*>(&plat::browser()), nullptr);
  }
  EXPECT_NE(dynamic_cast<plat::RecordingBrowser*>(&plat::browser()), nullptr);
  restartEngine();
  EXPECT_TRUE(openedUrls().empty());
}

// The desktop's opener, with a stand-in program that writes how many
// arguments it got and each one on a line.
class BrowserTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    opener_ = (rootDir() / "opener.sh").string();
    log_ = (rootDir() / "opened.txt").string();
    std::ofstream script(opener_);
    script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << log_
           << ".part'\nmv '" << log_ << ".part' '" << log_ << "'\n";
    script.close();
    ::chmod(opener_.c_str(), 0755);
  }
  // The opener's record, once it has run.
  std::string waitForLog() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(log_);
      if (in) {
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(10ms);
    }
    return "";
  }
  std::string opener_, log_;
};

TEST_F(BrowserTest, AddressReachesTheOpenerAsOneArgument) {
  const std::string marker = (rootDir() / "pwned").string();
  const std::string url = "https://example.invalid/a b?x=1&y='$(touch " + marker + ")';touch " + marker + " \"|";
  ASSERT_OK(plat::DesktopBrowser(opener_).open(url));
  EXPECT_EQ(waitForLog(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(BrowserTest, NonWebAddressesAndMissingOpenersFail) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", ""}) {
    SCOPED_TRACE(url);
    const std::string error = tenring::testing::messageOf(plat::DesktopBrowser(opener_).open(url));
    EXPECT_NE(error.find("not an http"), std::string::npos) << error;
  }
  const std::string error = tenring::testing::messageOf(
      plat::DesktopBrowser((rootDir() / "no-such-opener").string()).open("http://x.invalid/"));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(std::filesystem::exists(log_)) << "a refused address never reaches the opener";
}

}  // namespace
