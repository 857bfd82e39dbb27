#include "online/ntp_time.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/online/online_fixture.hpp"
#include "tests/platform/web/local_http_server.hpp"

namespace {

using online_testing::OnlineFixture;
using tenring::testing::LocalHttpServer;

constexpr const char* kPage = "/actualtime.cgi?fajz=zkep2v";

struct Answer {
  bool called = false;
  int calls = 0;
  bool ok = false;
  plat::DateTime time;
};

class NTPTimeTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    server_ = std::make_unique<LocalHttpServer>();
    writeOnlineConfig(server_->url("/"));
    // Local time nine hours ahead of UTC, and a device clock that stands
    // still, so that both kinds of answer are exact.
    plat::clock::setTestUtcOffset(plat::TimeSpan::fromHours(9));
    plat::clock::setTestClock(deviceNow_);
  }
  void TearDown() override {
    OnlineFixture::TearDown();
    server_.reset();
  }

  NTPTime& service() { return make<NTPTime>("ntp"); }

  void request(NTPTime& ntp) {
    ntp.GetWWWTime([this](bool ok, plat::DateTime time) {
      answer_.called = true;
      ++answer_.calls;
      answer_.ok = ok;
      answer_.time = time;
    });
  }

  // Steps frames, pausing a little between them, until the answer came or
  // `limit` of wall time passed.
  void stepUntilAnswered(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!answer_.called && std::chrono::steady_clock::now() < end) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  LocalHttpServer& server() { return *server_; }

  const plat::DateTime deviceNow_ = plat::DateTime::fromParts(2024, 3, 1, 12, 0, 0, 0, plat::DateTime::Kind::Utc);
  Answer answer_;

 private:
  std::unique_ptr<LocalHttpServer> server_;
};

TEST_F(NTPTimeTest, AnswerBecomesLocalTimeOfTheServiceMoment) {
  server().routeReply(kPage, 200, "<timestamp time=\"1700000000000000\" delay=\"0\"/>");
  NTPTime& ntp = service();
  EXPECT_FALSE(ntp.isReady);
  request(ntp);
  EXPECT_FALSE(ntp.isReady);
  stepUntilAnswered();

  ASSERT_TRUE(answer_.called);
  EXPECT_EQ(answer_.calls, 1);
  EXPECT_TRUE(answer_.ok);
  EXPECT_TRUE(ntp.isReady);
  // 1.7e15 microseconds is 2023-11-14 22:13:20 UTC, 07:13:20 the next day at +9.
  EXPECT_EQ(answer_.time, plat::DateTime::fromParts(2023, 11, 15, 7, 13, 20));
  EXPECT_EQ(answer_.time.kind, plat::DateTime::Kind::Local);
  EXPECT_EQ(server().hits(kPage), 1);
}

TEST_F(NTPTimeTest, NoAnswerFailsWithTheDeviceTimeAfterFiveSecondsOfFrames) {
  server().route(kPage, [](LocalHttpServer::Connection& c) { c.waitForStop(std::chrono::seconds(30)); });
  NTPTime& ntp = service();
  request(ntp);
  // 300 frames of 1/60 s bring the timer to 5 s, which is not yet beyond it.
  step(300);
  EXPECT_FALSE(answer_.called);
  EXPECT_FALSE(ntp.isReady);
  step(2);
  ASSERT_TRUE(answer_.called);
  EXPECT_FALSE(answer_.ok);
  EXPECT_TRUE(ntp.isReady);
  EXPECT_EQ(answer_.time, plat::clock::toLocal(deviceNow_));
  step(10);
  EXPECT_EQ(answer_.calls, 1);
}

TEST_F(NTPTimeTest, PausedGameTimeHoldsTheTimeout) {
  server().route(kPage, [](LocalHttpServer::Connection& c) { c.waitForStop(std::chrono::seconds(30)); });
  NTPTime& ntp = service();
  request(ntp);
  engine().setTimeScale(0);
  step(600);
  EXPECT_FALSE(answer_.called);
  engine().setTimeScale(1);
  step(302);
  EXPECT_TRUE(answer_.called);
  EXPECT_FALSE(answer_.ok);
}

struct BadReply {
  const char* what;
  int status;
  const char* body;
};

class NTPTimeBadReplyTest : public NTPTimeTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(NTPTimeBadReplyTest, FailsWithTheDeviceTime) {
  server().routeReply(kPage, GetParam().status, GetParam().body);
  NTPTime& ntp = service();
  request(ntp);
  stepUntilAnswered();
  ASSERT_TRUE(answer_.called) << GetParam().what;
  EXPECT_FALSE(answer_.ok) << GetParam().what;
  EXPECT_TRUE(ntp.isReady) << GetParam().what;
  EXPECT_EQ(answer_.time, plat::clock::toLocal(deviceNow_)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, NTPTimeBadReplyTest,
    ::testing::Values(BadReply{"no attribute", 200, "<timestamp delay=\"0\"/>"},
                      BadReply{"not a number", 200, "<timestamp time=\"soon\"/>"},
                      BadReply{"a decimal number", 200, "<timestamp time=\"1.7e15\"/>"},
                      BadReply{"the first attribute decides", 200, "time=\"x\" time=\"1700000000000000\""},
                      BadReply{"only inside another word", 200, "<t runtime=\"1700000000000000\"/>"},
                      BadReply{"beyond 64 bits", 200, "time=\"99999999999999999999\""},
                      BadReply{"beyond the calendar", 200, "time=\"9000000000000000000\""},
                      BadReply{"an error status", 500, "<timestamp time=\"1700000000000000\"/>"},
                      BadReply{"empty", 200, ""}),
    [](const ::testing::TestParamInfo<BadReply>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(NTPTimeTest, ServerThatIsNotThereFails) {
  // Nothing listens on the discard port of this machine.
  writeOnlineConfig("http://127.0.0.1:9/");
  NTPTime& ntp = service();
  request(ntp);
  stepUntilAnswered();
  ASSERT_TRUE(answer_.called);
  EXPECT_FALSE(answer_.ok);
}

TEST(NTPTimeParse, TimeAttribute) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"<timestamp time=\"1700000000000000\" delay=\"0\"/>", 1700000000000000},
      {"time=\"42\"", 42},
      {"a,time=\"-5\"", -5},
      {"runtime=\"1\" time=\"2\"", 2},
      {"time=\"12", std::nullopt},
      {"time=\"12\" time=\"3\"", 12},
      {"time = \"12\"", std::nullopt},
      {"TIME=\"12\"", std::nullopt},
      {"time=\"\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NTPTime::ParseTimeAttribute(c.text), c.value) << c.text;
}

TEST_F(NTPTimeTest, SecondInstanceAndEarlyInstanceDestroyThemselves) {
  NTPTime& first = service();
  NTPTime& second = make<NTPTime>("ntp2");
  EXPECT_EQ(NTPTime::Instance(), &first);
  EXPECT_EQ(GetMatchServices().time, &first);
  plat::Ref<NTPTime> secondRef(&second);
  step();
  EXPECT_FALSE(secondRef);

  restartEngine();
  StartFlagState::isStart(false);
  plat::Ref<NTPTime> early(&make<NTPTime>("ntp"));
  EXPECT_EQ(NTPTime::Instance(), nullptr);
  EXPECT_EQ(GetMatchServices().time, nullptr);
  step();
  EXPECT_FALSE(early);
}

TEST_F(NTPTimeTest, DestroyedInstanceLeavesTheMatchSlot) {
  NTPTime& ntp = service();
  ASSERT_EQ(GetMatchServices().time, &ntp);
  engine().destroy(ntp.gameObject());
  step();
  EXPECT_EQ(NTPTime::Instance(), nullptr);
  EXPECT_EQ(GetMatchServices().time, nullptr);
}

}  // namespace
