#pragma once
// The thread that runs every web transfer of one engine through one curl
// multi handle. Jobs go in and finished transfers come out through queues
// under a lock; the worker never touches the engine or a WebRequest, so the
// main thread decides when a result becomes visible.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/image_header.hpp"
#include "platform/web/web_options.hpp"

namespace plat::web {

struct TransferJob {
  uint64_t id = 0;
  std::string url;
  WebOptions options;
  bool wantImage = false;  // read the picture size from the body
};

struct TransferResult {
  uint64_t id = 0;
  bool ok = false;
  std::string error;  // why it failed; empty when ok
  long status = 0;    // HTTP status of the last reply, 0 when none came
  std::string body;   // what was received (also for an error status)
  std::optional<ImageHeader> image;
};

class TransferWorker {
 public:
  // The thread starts here; curl is initialised for the process on first use.
  TransferWorker();
  // Stops the thread, abandoning transfers in flight, and joins it. Results
  // not yet taken are dropped.
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  void submit(TransferJob job);
  // Abandons a job that has not finished; its result never comes out.
  void cancel(uint64_t id);
  // The results finished since the last call, in the order they finished.
  std::vector<TransferResult> takeFinished();
  bool hasFinished() const;

 private:
  struct Transfer;
  void run();
  void start(TransferJob job);
  void finish(Transfer& t, int curlCode);
  void wake();

  mutable std::mutex mutex_;
  std::vector<TransferJob> incoming_;
  std::vector<uint64_t> cancels_;
  std::vector<TransferResult> finished_;
  bool stop_ = false;

  void* multi_ = nullptr;                          // CURLM*, owned by the worker thread once it runs
  std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
  std::thread thread_;
};

}  // namespace plat::web
