#include "shell/localize/tq_mesh_replace.hpp"

#include "core/value_codecs.hpp"
#include "platform/core/game_object.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/mesh_renderer.hpp"

void TqMeshReplace::awake() {
  if (!lbl) lbl = getComponent<plat::MeshFilter>();
  if (plat::MeshFilter* holder = lbl.get()) defaultMesh = holder->mesh;
}

void TqMeshReplace::onEnable() {
  Apply();
}

void TqMeshReplace::OnLocalize() {
  Apply();
}

void TqMeshReplace::Apply() {
  plat::MeshFilter* holder = lbl.get();
  if (!holder) return;
  const std::string& code = plat::Localization::language();
  std::shared_ptr<plat::Mesh> shown = defaultMesh;
  if (code != defaultLanCode) {
    for (const LangMeshPair& p : lanMesh) {
      if (p.lanCode == code) {
        shown = p.mesh;
        break;
      }
    }
  }
  holder->mesh = shown;
}

namespace plat {

bool FieldCodec<LangMeshPair>::read(LangMeshPair& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  using tq_detail::member;
  return tq_detail::readMembers(j, s, w, {member("lanCode", out.lanCode, s), member("mesh", out.mesh, s)});
}

}  // namespace plat
