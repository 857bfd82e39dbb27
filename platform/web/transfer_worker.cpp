#include "platform/web/transfer_worker.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/log.hpp"

namespace plat::web {

namespace {

void initCurlOnce() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) logWarning(std::string("web requests unavailable: ") + curl_easy_strerror(code));
}

// Only plain web addresses may be fetched, also after a redirect.
void restrictProtocols(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS});
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS});
#endif
}

}  // namespace

struct TransferWorker::Transfer {
  CURL* easy = nullptr;
  uint64_t id = 0;
  bool wantImage = false;
  std::size_t maxBody = 0;
  bool overLimit = false;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t.maxBody - t.body.size()) {
      t.overLimit = true;
      return 0;  // curl stops with a write error
    }
    t.body.append(data, n);
    return n;
  }
};

TransferWorker::TransferWorker() {
  initCurlOnce();
  multi_ = curl_multi_init();
  assert(multi_ && "curl_multi_init failed");
  thread_ = std::thread([this] { run(); });
}

TransferWorker::~TransferWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake();
  thread_.join();
  for (auto& t : active_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  active_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void TransferWorker::submit(TransferJob job) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  wake();
}

void TransferWorker::cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
    std::erase_if(finished_, [id](const TransferResult& r) { return r.id == id; });
  }
  wake();
}

std::vector<TransferResult> TransferWorker::takeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

bool TransferWorker::hasFinished() const {
  std::lock_guard lock(mutex_);
  return !finished_.empty();
}

void TransferWorker::wake() {
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void TransferWorker::run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  while (true) {
    std::vector<TransferJob> jobs;
    std::vector<uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      jobs.swap(incoming_);
      cancels.swap(cancels_);
    }
    for (auto& job : jobs) start(std::move(job));
    for (uint64_t id : cancels) {
      auto it = std::find_if(active_.begin(), active_.end(), [id](auto& t) { return t->id == id; });
      if (it == active_.end()) continue;
      curl_multi_remove_handle(multi, (*it)->easy);
      active_.erase(it);
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = std::find_if(active_.begin(), active_.end(), [easy](auto& t) { return t->easy == easy; });
      if (it == active_.end()) continue;
      curl_multi_remove_handle(multi, easy);
      std::unique_ptr<Transfer> done = std::move(*it);
      active_.erase(it);
      finish(*done, code);
    }
    // Sleeps until a socket is ready, a timeout of curl's is due, or wake().
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

void TransferWorker::start(TransferJob job) {
  auto t = std::make_unique<Transfer>();
  t->id = job.id;
  t->wantImage = job.wantImage;
  t->maxBody = job.options.maxBodyBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    TransferResult r;
    r.id = job.id;
    r.error = "cannot start a web transfer";
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(r));
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
  restrictProtocols(e);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, job.options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(job.options.maxRedirects, 0)));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.options.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "tenring");
  // Accept every content encoding curl can undo; the body arrives decoded.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (added != CURLM_OK) {
    TransferResult r;
    r.id = job.id;
    r.error = std::string("cannot start a web transfer: ") + curl_multi_strerror(added);
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(r));
    return;
  }
  active_.push_back(std::move(t));
}

void TransferWorker::finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  TransferResult r;
  r.id = t.id;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (code == CURLE_OK) {
    if (r.status >= 400) {
      r.error = "HTTP error " + std::to_string(r.status);
    } else if (t.wantImage) {
      Result<ImageHeader> header =
          readImageHeader(ByteView(reinterpret_cast<const uint8_t*>(t.body.data()), t.body.size()));
      if (header)
        r.image = *header;
      else
        r.error = "the reply is not a picture: " + header.error().message();
    }
  } else if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the reply is larger than the limit of " + std::to_string(t.maxBody) + " bytes";
  } else {
    r.error = curl_easy_strerror(code);
    if (t.errorText[0]) r.error += std::string(": ") + t.errorText;
  }
  r.ok = r.error.empty();
  r.body = std::move(t.body);
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(r));
}

}  // namespace plat::web
