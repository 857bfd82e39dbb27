#pragma once
// A mesh on an object (MeshFilter) and the renderer that draws it
// (MeshRenderer). A MeshRenderer on an object with a TextMesh draws the text
// instead, with its material (usually the font's).
#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/renderer.hpp"

namespace plat {

class Mesh;
class TextMesh;

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
 public:
  bool describe(DrawItem& item, const Mat4& world, DrawList& list) override;

 private:
  Ref<MeshFilter> filter_;
  Ref<TextMesh> text_;
};

}  // namespace plat
