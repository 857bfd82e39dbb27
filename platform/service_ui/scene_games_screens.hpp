#pragma once
// The local games service's screens drawn by the engine: modal overlays
// built in code over the game's canvases, kept across scene loads while
// shown. Each screen's answer (`done`) is called exactly once: when the
// player answers, when the screen's objects are destroyed by anything else
// (answered as a cancel), or when these screens are destroyed (the same).
//
// Object names, for tests and tools (under the screen's root, "Panel/..."):
//   player name  "GamesScreens.PlayerName": Field (an InputField), OK, Cancel
//   leaderboards "GamesScreens.Leaderboards": Title, Board, PrevBoard and
//                NextBoard (several boards), Rows/Row<i> with Rank, Name and
//                Score, Empty, PrevPage, Page, NextPage, Close
//   achievements "GamesScreens.Achievements": Rows/Row<i> with Name, State
//                and Bar, Empty, PrevPage, Page, NextPage, Close
//   saved games  "GamesScreens.SavedGames": Rows/Row<i> (a button that
//                selects) with Description, Played and Delete, Empty,
//                PrevPage, Page, NextPage, New, Cancel
// Texts are English unless the game's localization table has their key.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/games/games_screens.hpp"

namespace plat {
class Engine;
class GameObject;
}  // namespace plat

namespace plat::service_ui {

class SceneGamesScreens final : public games::GamesScreens {
 public:
  // Above the game's canvases, below the house ad card.
  static constexpr int kSortingOrder = 31000;
  static constexpr int kRowsPerPage = 7;
  static constexpr int kMaxNameLength = 24;

  // On the current engine, which must outlive it.
  SceneGamesScreens();
  // Closes the screens still shown, answering each as a cancel.
  ~SceneGamesScreens() override;
  SceneGamesScreens(const SceneGamesScreens&) = delete;
  SceneGamesScreens& operator=(const SceneGamesScreens&) = delete;

  // A prompt with the suggested name filled in and focused. OK (or Enter)
  // answers the name without surrounding spaces, and is refused while that
  // is empty; Cancel answers nullopt.
  void askPlayerName(std::string suggested, NameDone done) override;
  void showLeaderboards(std::string boardIdOrEmpty, std::vector<games::Leaderboard> boards) override;
  void showAchievements(std::vector<games::AchievementState> achievements) override;
  // Tapping a row answers Success with it; New (when allowed) Success with
  // an empty file name; Cancel NoneSelected. Delete (when allowed and
  // `deleteGame` is given) asks to be tapped again, then deletes.
  void selectSavedGame(games::SavedGameSelection request, std::vector<games::SavedGameMeta> games, SelectDone done,
                       DeleteGame deleteGame) override;

  // The name prompt titled for a change of name, offering `current`.
  void showPlayerNameEditor(std::string current, NameDone done);

  // The root objects of the screens on show, oldest first (the last on top).
  std::vector<GameObject*> shownScreens() const;
  // Closes every screen on show, answering each as a cancel.
  void closeAll();

 private:
  void askName(std::string title, std::string offered, NameDone done);
  void track(GameObject& root);

  Engine& engine_;
  std::vector<Ref<GameObject>> shown_;
};

// Makes SceneGamesScreens the screens of the current engine's games service
// when that is the local one (creating it as games::service() does). False,
// changing nothing, for another service.
bool installSceneGamesScreens();

// Offers the local player a change of name through the screens of the local
// service, and stores the new one. `done` is called once on a later frame:
// true when the player was renamed, false when the player backed out, nobody
// is signed in, the service is not the local one or the store refused.
void showPlayerNameEditor(std::function<void(bool renamed)> done = {});

}  // namespace plat::service_ui
