#pragma once
// The dialogs' and toasts' shipped data on a shell engine: the real
// templates and clips, in a scene built like the one that shows them
// (a registry over the screen and overlay layers, the template and sprite
// providers, the "loading" overlay and the toaster), on a portrait screen,
// with a sound table and past the start-up mute window.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"
#include "tests/shell/shell_fixture.hpp"

class AudioProvider;
class Dialogue;
class ToasterMessage;
namespace plat {
class GameObject;
}

namespace dialog_testing {

class DialogFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override;

  // Loads the scene of that name ("dialogs" or "other", the same content)
  // added to the loaded ones, or replacing them.
  void loadScene(const std::string& name, bool additive = true);

  plat::GameObject& screenLayer() const;
  // A copy of a template of the scene's provider under the screen layer.
  plat::GameObject& open(const std::string& templ);
  Dialogue& openDialogue(const std::string& templ = "dlg");
  ToasterMessage& toaster() const;

  // The clips played since the last call.
  std::vector<std::string> newPlays();
  // The text of the notice on screen, "" for none.
  std::string shownToast() const;
  // The texts of the waiting notices, oldest first.
  std::vector<std::string> waitingToasts() const;

 private:
  void copyRepositoryAsset(const std::string& relativePath);
  size_t playsSeen_ = 0;
};

}  // namespace dialog_testing
