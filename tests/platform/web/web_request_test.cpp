#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/web/downloaded_texture.hpp"
#include "platform/web/web_request.hpp"
#include "tests/platform/web/test_images.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace {

using namespace std::chrono_literals;
using plat::WebOptions;
using plat::WebRequest;
using tenring::testing::LocalHttpServer;

class WebRequestTest : public tenring::testing::WebFixture {};

TEST_F(WebRequestTest, TextReplyArrivesWithStatusAndBody) {
  server().routeReply("/time?fajz=zkep2v", 200, "2024-05-01 12:00:00 UTC");
  auto request = WebRequest::getText(server().url("/time?fajz=zkep2v"));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->responseCode(), 0);
  ASSERT_TRUE(stepUntilDone(*request));
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "2024-05-01 12:00:00 UTC");
  EXPECT_EQ(request->bytes().size(), request->text().size());
  EXPECT_EQ(request->texture(), nullptr);
  EXPECT_EQ(server().hits("/time?fajz=zkep2v"), 1);
}

TEST_F(WebRequestTest, ErrorStatusFailsButKeepsTheBody) {
  struct Case {
    int status;
    const char* body;
  };
  for (Case c : {Case{404, "missing"}, Case{500, "broken"}, Case{403, ""}}) {
    SCOPED_TRACE(c.status);
    const std::string path = "/status/" + std::to_string(c.status);
    server().routeReply(path, c.status, c.body);
    auto request = WebRequest::getText(server().url(path));
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_NE(request->error().find(std::to_string(c.status)), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), c.body);
  }
}

TEST_F(WebRequestTest, SlowReplyTimesOut) {
  server().route("/slow", [](LocalHttpServer::Connection& c) {
    if (!c.waitForStop(20s)) c.send(LocalHttpServer::reply(200, "late"));
  });
  WebOptions options;
  options.totalTimeout = 300ms;
  auto request = WebRequest::getText(server().url("/slow"), options);
  ASSERT_TRUE(stepUntilDone(*request));
  EXPECT_TRUE(request->failed());
  EXPECT_NE(request->error().find("imeout"), std::string::npos) << request->error();
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, MalformedRepliesFail) {
  struct Case {
    const char* path;
    std::string raw;
  };
  const std::vector<Case> cases = {
      // Promises 100 bytes, sends 10, then closes.
      {"/truncated", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789"},
      {"/not-http", "this is not a web server talking\r\n\r\n"},
      {"/bad-status", "HTTP/1.1 abc Nope\r\nContent-Length: 0\r\n\r\n"},
      {"/empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server().route(c.path, [raw = c.raw](LocalHttpServer::Connection& conn) { conn.send(raw); });
    auto request = WebRequest::getText(server().url(c.path));
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_TRUE(request->failed());
    EXPECT_FALSE(request->error().empty());
  }
}

// /hop/N redirects to /hop/N-1; /hop/0 answers.
class RedirectTest : public WebRequestTest {
 protected:
  void SetUp() override {
    WebRequestTest::SetUp();
    server().routeReply("/hop/0", 200, "arrived");
    for (int i = 1; i <= 8; ++i)
      server().routeReply("/hop/" + std::to_string(i), 302, "",
                          {"Location: " + server().url("/hop/" + std::to_string(i - 1))});
  }
};

TEST_F(RedirectTest, FollowsUpToTheLimit) {
  struct Case {
    int hops;
    int limit;
    bool ok;
  };
  for (Case c : {Case{1, 5, true}, Case{5, 5, true}, Case{6, 5, false}, Case{3, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.hops << " hops, limit " << c.limit);
    WebOptions options;
    options.maxRedirects = c.limit;
    auto request = WebRequest::getText(server().url("/hop/" + std::to_string(c.hops)), options);
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_EQ(request->failed(), !c.ok) << request->error();
    if (c.ok) {
      EXPECT_EQ(request->text(), "arrived");
      EXPECT_EQ(request->responseCode(), 200);
    }
  }
}

TEST_F(RedirectTest, RedirectToAnotherSchemeIsRefused) {
  server().routeReply("/to-file", 302, "", {"Location: file:///etc/passwd"});
  auto request = WebRequest::getText(server().url("/to-file"));
  ASSERT_TRUE(stepUntilDone(*request));
  EXPECT_TRUE(request->failed());
  EXPECT_EQ(request->text().find("root:"), std::string::npos);
}

TEST_F(WebRequestTest, BodyOverTheLimitFails) {
  const std::string atLimit(1000, 'a'), overLimit(1001, 'b');
  server().routeReply("/at-limit", 200, atLimit);
  server().routeReply("/over-limit", 200, overLimit);
  // No Content-Length: the size is known only while receiving.
  server().route("/over-limit-unsized", [&](LocalHttpServer::Connection& c) {
    c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    for (int i = 0; i < 20 && c.send(std::string(100, 'c'));) ++i;
  });
  struct Case {
    const char* path;
    bool ok;
  };
  WebOptions options;
  options.maxBodyBytes = 1000;
  for (Case c : {Case{"/at-limit", true}, Case{"/over-limit", false}, Case{"/over-limit-unsized", false}}) {
    SCOPED_TRACE(c.path);
    auto request = WebRequest::getText(server().url(c.path), options);
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_EQ(request->failed(), !c.ok) << request->error();
    if (c.ok) {
      EXPECT_EQ(request->text(), atLimit);
    } else {
      EXPECT_NE(request->error().find("limit"), std::string::npos) << request->error();
    }
  }
}

TEST_F(WebRequestTest, DefaultLimitIsEightMebibytes) {
  server().routeReply("/huge", 200, std::string((size_t{8} << 20) + 1, 'x'));
  server().routeReply("/big", 200, std::string(size_t{8} << 20, 'y'));
  auto huge = WebRequest::getText(server().url("/huge"));
  auto big = WebRequest::getText(server().url("/big"));
  ASSERT_TRUE(stepUntilDone(*huge));
  ASSERT_TRUE(stepUntilDone(*big));
  EXPECT_TRUE(huge->failed());
  EXPECT_FALSE(big->failed()) << big->error();
  EXPECT_EQ(big->text().size(), size_t{8} << 20);
}

TEST_F(WebRequestTest, PictureSizeAndEncodedBytes) {
  const std::string png = tenring::testing::tinyPng();
  server().routeReply("/avatar.png", 200, png, {"Content-Type: image/png"});
  auto request = WebRequest::getTexture(server().url("/avatar.png"));
  ASSERT_TRUE(stepUntilDone(*request));
  ASSERT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(request->imageWidth(), 13);
  EXPECT_EQ(request->imageHeight(), 11);
  auto texture = std::dynamic_pointer_cast<plat::DownloadedTexture>(request->texture());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 13);
  EXPECT_EQ(texture->height, 11);
  EXPECT_EQ(texture->format, plat::ImageFormat::Png);
  EXPECT_EQ(std::string(texture->encoded.begin(), texture->encoded.end()), png);

  request->dispose();
  EXPECT_EQ(request->texture(), nullptr);
  EXPECT_EQ(request->text(), "");
  EXPECT_EQ(texture->width, 13) << "a texture handed out lives on after dispose";
}

TEST_F(WebRequestTest, ReplyThatIsNotAPictureFails) {
  std::string badChecksum = tenring::testing::tinyPng();
  badChecksum[20] ^= 0x01;  // width changed, checksum kept
  struct Case {
    const char* path;
    std::string body;
  };
  for (const Case& c :
       {Case{"/page.html", "<html>not a picture</html>"}, Case{"/bad-crc.png", badChecksum}, Case{"/empty.png", ""}}) {
    SCOPED_TRACE(c.path);
    server().routeReply(c.path, 200, c.body);
    auto request = WebRequest::getTexture(server().url(c.path));
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_TRUE(request->failed());
    EXPECT_NE(request->error().find("picture"), std::string::npos) << request->error();
    EXPECT_EQ(request->texture(), nullptr);
    EXPECT_EQ(request->imageWidth(), 0);
  }
}

TEST_F(WebRequestTest, OnlyWebSchemesAreFetched) {
  server().routeReply("/text", 200, "fine");
  const std::string hostPort = "127.0.0.1:" + std::to_string(server().port());
  const std::vector<std::string> refused = {
      "file:///etc/passwd", "ftp://" + hostPort + "/text", "gopher://" + hostPort + "/text",
      hostPort + "/text",   "javascript:alert(1)",         "",
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    auto request = WebRequest::getText(url);
    EXPECT_TRUE(request->isDone()) << "a refused address fails at once";
    EXPECT_TRUE(request->failed());
    EXPECT_FALSE(request->error().empty());
  }
  step(3);
  EXPECT_EQ(server().hits("/text"), 0);

  auto upper = WebRequest::getText("HTTP://" + hostPort + "/text");
  ASSERT_TRUE(stepUntilDone(*upper));
  EXPECT_EQ(upper->text(), "fine") << upper->error();
}

// Records what a request looked like in each phase of each frame.
class DoneProbe : public plat::EngineSystem {
 public:
  DoneProbe(plat::Engine& e, const WebRequest& r) : engine_(e), request_(r) {}
  void fixedStep(float) override { record(); }
  void update(float) override { record(); }
  void lateUpdate(float) override { record(); }
  void endOfFrame() override { record(); }
  const std::vector<std::vector<bool>>& frames() const { return seen_; }

 private:
  void record() {
    if (engine_.frameCount() != frame_) {
      frame_ = engine_.frameCount();
      seen_.emplace_back();
    }
    seen_.back().push_back(request_.isDone());
  }
  plat::Engine& engine_;
  const WebRequest& request_;
  int frame_ = -1;
  std::vector<std::vector<bool>> seen_;
};

TEST_F(WebRequestTest, CompletionIsSeenOnlyBetweenFrames) {
  server().routeReply("/text", 200, "between");
  auto request = WebRequest::getText(server().url("/text"));
  step();  // the worker picks it up
  ASSERT_TRUE(server().waitServed("/text", 10s));
  // The reply is in; without a frame nothing may change.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(request->isDone());
    ASSERT_EQ(request->text(), "");
  }
  DoneProbe probe(engine(), *request);
  engine().addSystem(&probe);
  ASSERT_TRUE(stepUntilDone(*request));
  step();
  engine().removeSystem(&probe);
  bool flipped = false;
  for (const auto& frame : probe.frames()) {
    ASSERT_FALSE(frame.empty());
    for (bool b : frame) EXPECT_EQ(b, frame.front()) << "isDone changed inside a frame";
    flipped = flipped || frame.front();
  }
  EXPECT_TRUE(flipped);
  EXPECT_EQ(request->text(), "between");
}

TEST_F(WebRequestTest, DisposeAbandonsATransferInFlight) {
  server().route("/slow", [](LocalHttpServer::Connection& c) {
    if (!c.waitForStop(300ms)) c.send(LocalHttpServer::reply(200, "too late"));
  });
  auto request = WebRequest::getText(server().url("/slow"));
  for (int i = 0; i < 1000 && server().hits("/slow") == 0; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(server().hits("/slow"), 1) << "the transfer is under way";
  request->dispose();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->failed());
  EXPECT_EQ(request->error(), "disposed");
  ASSERT_TRUE(server().waitServed("/slow", 10s));
  for (int i = 0; i < 10; ++i) {
    step();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(request->error(), "disposed");
  EXPECT_EQ(request->text(), "");
  EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, RequestsOutliveTheirEngine) {
  server().route("/slow", [](LocalHttpServer::Connection& c) {
    if (!c.waitForStop(20s)) c.send(LocalHttpServer::reply(200, "late"));
  });
  server().routeReply("/text", 200, "second engine");
  auto kept = WebRequest::getText(server().url("/slow"));
  auto dropped = WebRequest::getText(server().url("/slow"));
  auto finished = WebRequest::getText(server().url("/text"));
  ASSERT_TRUE(stepUntilDone(*finished));
  step();
  dropped.reset();

  restartEngine();
  EXPECT_TRUE(kept->isDone());
  EXPECT_TRUE(kept->failed());
  EXPECT_NE(kept->error().find("shut down"), std::string::npos) << kept->error();
  EXPECT_EQ(finished->text(), "second engine") << "a finished request keeps its reply";
  kept->dispose();
  kept.reset();

  // The new engine has a worker of its own.
  auto again = WebRequest::getText(server().url("/text"));
  ASSERT_TRUE(stepUntilDone(*again));
  EXPECT_EQ(again->text(), "second engine");

  // And one still running when the last engine goes is let go as well.
  auto last = WebRequest::getText(server().url("/slow"));
  step();
  restartEngine();
  EXPECT_TRUE(last->failed());
}

TEST_F(WebRequestTest, ManyRequestsAtOnceEachGetTheirOwnReply) {
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < 12; ++i) {
    const std::string path = "/n/" + std::to_string(i);
    server().routeReply(path, 200, "reply " + std::to_string(i));
    requests.push_back(WebRequest::getText(server().url(path)));
  }
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(stepUntilDone(*requests[static_cast<size_t>(i)]));
    EXPECT_EQ(requests[static_cast<size_t>(i)]->text(), "reply " + std::to_string(i));
  }
}

}  // namespace
