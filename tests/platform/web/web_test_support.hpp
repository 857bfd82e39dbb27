#pragma once
// The fixture of the web tests: an engine and a local HTTP server.
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/web/web_request.hpp"
#include "tests/platform/web/local_http_server.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {

class WebFixture : public EngineFixture {
 protected:
  void SetUp() override {
    // A proxy from the environment must not stand between curl and the
    // local server.
    setenv("NO_PROXY", "127.0.0.1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    EngineFixture::SetUp();
    server_ = std::make_unique<LocalHttpServer>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    server_.reset();
  }

  LocalHttpServer& server() { return *server_; }

  // Steps frames, pausing a little between them, until the request is done
  // or `limit` of wall time has passed. True when it is done.
  bool stepUntilDone(const plat::WebRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!request.isDone() && std::chrono::steady_clock::now() < end) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.isDone();
  }

 private:
  std::unique_ptr<LocalHttpServer> server_;
};

}  // namespace tenring::testing
