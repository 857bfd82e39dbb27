#include "platform/web/request_hub.hpp"

#include "platform/web/downloaded_texture.hpp"
#include "platform/web/web_request.hpp"

namespace plat::web {

// Engine-local owner of the hub. Requests hold only weak pointers to the hub,
// so it goes with the engine, and the worker is joined before anything else
// of the engine's is gone from under it.
struct HubSlot {
  std::shared_ptr<RequestHub> hub;
  ~HubSlot() {
    if (hub) hub->shutdown();
  }
};

std::shared_ptr<RequestHub> RequestHub::current() {
  Engine& engine = Engine::current();
  HubSlot& slot = engine.local<HubSlot>();
  if (!slot.hub) {
    slot.hub = std::make_shared<RequestHub>();
    slot.hub->engine_ = &engine;
    engine.addSystem(slot.hub.get());
  }
  return slot.hub;
}

RequestHub::~RequestHub() {
  shutdown();
}

void RequestHub::start(const std::shared_ptr<WebRequest>& request, TransferJob job) {
  if (!worker_) worker_ = std::make_unique<TransferWorker>();
  job.id = nextId_++;
  request->id_ = job.id;
  request->hub_ = weak_from_this();
  requests_[job.id] = request;
  worker_->submit(std::move(job));
}

void RequestHub::cancel(uint64_t id) {
  if (requests_.erase(id) && worker_) worker_->cancel(id);
}

void RequestHub::endOfFrame() {
  if (deliveryQueued_ || !worker_ || !worker_->hasFinished()) return;
  deliveryQueued_ = true;
  engine_->post([weak = weak_from_this()] {
    if (auto hub = weak.lock()) hub->deliver();
  });
}

void RequestHub::deliver() {
  deliveryQueued_ = false;
  if (!worker_) return;
  for (TransferResult& r : worker_->takeFinished()) {
    auto it = requests_.find(r.id);
    if (it == requests_.end()) continue;
    std::shared_ptr<WebRequest> request = it->second.lock();
    requests_.erase(it);
    if (!request) continue;
    request->status_ = r.status;
    request->error_ = std::move(r.error);
    if (r.ok && r.image) {
      auto texture = std::make_shared<DownloadedTexture>();
      texture->setName(request->url_);
      texture->format = r.image->format;
      texture->width = r.image->width;
      texture->height = r.image->height;
      texture->encoded.assign(r.body.begin(), r.body.end());
      request->texture_ = std::move(texture);
    }
    request->body_ = std::move(r.body);
    request->done_ = true;
  }
}

void RequestHub::shutdown() {
  worker_.reset();
  auto pending = std::move(requests_);
  requests_.clear();
  for (auto& [id, weak] : pending) {
    if (auto request = weak.lock()) {
      request->error_ = "the engine shut down before the reply came";
      request->done_ = true;
    }
  }
  if (engine_) engine_->removeSystem(this);
  engine_ = nullptr;
}

}  // namespace plat::web
