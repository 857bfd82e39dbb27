#pragma once
// Per-language meshes: on enable and on every language change the holder
// shows the mesh of the first `lanMesh` entry for the current language, the
// mesh it had when created for the default language or when no entry
// matches.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

namespace plat {
class Mesh;
class MeshFilter;
}  // namespace plat

struct LangMeshPair {
  std::string lanCode;
  std::shared_ptr<plat::Mesh> mesh;
};

class TqMeshReplace : public plat::Behaviour {
 public:
  std::string defaultLanCode = "english";
  std::vector<LangMeshPair> lanMesh;
  std::shared_ptr<plat::Mesh> defaultMesh;
  plat::Ref<plat::MeshFilter> lbl;  // the holder; its own object's MeshFilter when not set

  void awake() override;
  void onEnable() override;
  void OnLocalize();
  void Apply();
};

namespace plat {
// {"lanCode": "korean", "mesh": "meshes/title-kr"}
template <>
struct FieldCodec<LangMeshPair> {
  static bool read(LangMeshPair& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
