#pragma once
// The engine's side of web requests: starts their transfers on the worker
// and hands the results to them on the main thread. One per engine, made on
// first use; it shuts the worker down with the engine.
#include <memory>
#include <unordered_map>

#include "platform/core/engine.hpp"
#include "platform/web/transfer_worker.hpp"

namespace plat {
class WebRequest;
}

namespace plat::web {

class RequestHub final : public EngineSystem, public std::enable_shared_from_this<RequestHub> {
 public:
  // The hub of the current engine.
  static std::shared_ptr<RequestHub> current();
  ~RequestHub() override;

  void start(const std::shared_ptr<WebRequest>& request, TransferJob job);
  void cancel(uint64_t id);
  size_t inFlight() const { return requests_.size(); }

  // Results that came in are handed over at the start of the next frame,
  // together with the engine's other queued main-thread calls.
  void endOfFrame() override;

 private:
  friend struct HubSlot;
  void deliver();
  // The engine is going: the worker stops and what is in flight fails.
  void shutdown();

  Engine* engine_ = nullptr;
  std::unique_ptr<TransferWorker> worker_;  // started by the first request
  std::unordered_map<uint64_t, std::weak_ptr<WebRequest>> requests_;
  uint64_t nextId_ = 1;
  bool deliveryQueued_ = false;
};

}  // namespace plat::web
