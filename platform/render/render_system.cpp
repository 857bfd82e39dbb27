#include "platform/render/render_system.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/app.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/affine.hpp"
#include "platform/render/font.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/space/camera.hpp"

namespace plat {

namespace {

template <class T>
Resources::Loader jsonLoader() {
  return [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
    Result<nlohmann::json> j = readJsonFile(file);
    if (!j) return std::move(j).error();
    Result<std::shared_ptr<T>> a = T::fromJson(*j);
    if (!a) return std::move(a).error().in(file.string());
    return std::shared_ptr<Asset>(std::move(a).value());
  };
}

// The resource path of a file found in one of the resource folders (the
// main one or a generated one): its place under that folder, without the
// extension.
std::string resourceKeyOf(const Resources& r, const std::filesystem::path& file) {
  for (const std::filesystem::path& dir : r.directories()) {
    std::string rel = file.lexically_relative(dir).generic_string();
    if (rel.empty() || rel.starts_with("..")) continue;
    return rel.substr(0, rel.size() - file.extension().string().size());
  }
  return {};
}

void registerKinds(Resources& res) {
  res.registerKind<Material>(".mat.json", jsonLoader<Material>());
  res.registerKind<Mesh>(".mesh.json", jsonLoader<Mesh>());
  res.registerKind<Font>(".font.json", jsonLoader<Font>());
  res.registerKind<Sprite>(".png", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
    Resources& r = Engine::current().resources();
    auto texture = r.load<Texture>(resourceKeyOf(r, file));
    if (!texture) return r.lastError().value_or(Error::at(file.string(), "not a picture"));
    auto s = Sprite::create(texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)});
    if (!s) return Error::at(file.string(), "a picture without pixels");
    return std::shared_ptr<Asset>(std::move(s));
  });
  // Registered after the picture so that a description wins over a picture
  // of the same name.
  res.registerKind<Sprite>(".sprite.json", jsonLoader<Sprite>());
}

// The six planes of a view volume, inside where dot(n, p) + w >= 0.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(2);
    planes[5] = row(3) - row(2);
  }
  bool meets(const Bounds& b) const {
    for (const Vec4& p : planes) {
      Vec3 n(p);
      float reach = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
  }
};

}  // namespace

RenderSystem::RenderSystem() {
  Engine& e = Engine::current();
  registerKinds(e.resources());
  e.addSystem(this);
}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::current() {
  return Engine::current().local<RenderSystem>();
}

void RenderSystem::addContributor(DrawListContributor* c) {
  if (std::find(contributors_.begin(), contributors_.end(), c) == contributors_.end()) contributors_.push_back(c);
}

void RenderSystem::removeContributor(DrawListContributor* c) {
  std::erase(contributors_, c);
}

void RenderSystem::addRenderer(Renderer* r) {
  renderers_.push_back(r);
}

void RenderSystem::removeRenderer(Renderer* r) {
  std::erase(renderers_, r);
}

void RenderSystem::endOfFrame() {
  if (buildEachFrame_) build();
}

const DrawList& RenderSystem::rebuild() {
  build();
  return list_;
}

void RenderSystem::build() {
  Engine& engine = Engine::current();
  DrawList& list = list_;
  list.clear();
  list.frame = engine.frameCount();
  // The screen is asked once a frame; cameras and canvases take its size from here.
  const Screen::Size screen = Screen::size();
  list.screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  list.lighting = RenderSettings::current();
  list.pin(list.lighting.skybox);

  // The slots live from frame to frame; each is reset to what describe()
  // may leave alone rather than built afresh.
  if (prepared_.size() < renderers_.size()) prepared_.resize(renderers_.size());
  preparedCount_ = 0;
  for (Renderer* r : renderers_) {
    r->visible_ = false;
    if (r->destroyRequested() || r->gameObject().destroyRequested()) continue;
    Prepared& p = prepared_[preparedCount_];
    p.renderer = r;
    p.layerBit = 1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u);
    DrawItem& item = p.item;
    item.mesh = nullptr;
    item.localRect = {};
    item.uvRect = {0, 0, 1, 1};
    item.text = TextBlock{};
    item.firstPoint = item.pointCount = 0;
    if (!r->describe(item, affine::localToWorld(r->transform()), list)) continue;
    item.sortingLayer = r->sortingLayerIndex();
    item.sortingOrder = r->sortingOrder();
    item.objectId = r->gameObject().instanceId();
    ++preparedCount_;
  }

  Camera::allCameras(cameras_);
  list.cameras.resize(cameras_.size());
  for (size_t ci = 0; ci < cameras_.size(); ++ci) {
    const Camera& cam = *cameras_[ci];
    CameraPass& pass = list.cameras[ci];
    pass.view = cam.viewMatrix();
    pass.surfaceSize = cam.targetSizeFor(list.screenSize);
    pass.pixelRect = cam.pixelRectOn(pass.surfaceSize);
    pass.projection = cam.projectionMatrix(Camera::aspectOf(pass.pixelRect));
    pass.position = cam.transform().position();
    pass.forward = cam.transform().forward();
    pass.orthographic = cam.orthographic;
    pass.depth = cam.depth;
    pass.target = cam.targetTexture;
    pass.clearColor = cam.clearColor;
    pass.clearDepthOnly = cam.clearDepthOnly;
    pass.cullingMask = cam.cullingMask;
    pass.objectId = cam.gameObject().instanceId();

    const Frustum frustum(pass.projection * pass.view);
    keys_.clear();
    for (uint32_t i = 0; i < preparedCount_; ++i) {
      Prepared& p = prepared_[i];
      if (!(cam.cullingMask & p.layerBit) || !frustum.meets(p.item.worldBounds)) continue;
      p.renderer->visible_ = true;
      Vec3 d = p.item.worldBounds.center - pass.position;
      float distance = pass.orthographic ? glm::dot(d, pass.forward) : glm::length(d);
      keys_.push_back({p.item.sortingLayer, p.item.sortingOrder, distance, i});
    }
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.distance != b.distance) return a.distance > b.distance;
      return a.index < b.index;
    });
    pass.firstItem = static_cast<uint32_t>(list.items.size());
    pass.itemCount = static_cast<uint32_t>(keys_.size());
    for (const SortKey& k : keys_) {
      DrawItem& item = list.items.emplace_back(prepared_[k.index].item);
      item.distance = k.distance;
    }
  }

  for (DrawListContributor* c : contributors_) c->contribute(list, cameras_);
  orderPassesForTargets(list);
}

}  // namespace plat
