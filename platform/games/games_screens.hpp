#pragma once
// The screens of the local games service, behind an interface so that the
// scene screens can be plugged in without the service knowing about scenes.
// Screens run on the main thread and may answer at once or frames later; the
// service passes each answer to the game on a later frame either way.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/games/games_types.hpp"

namespace plat::games {

class GamesScreens {
 public:
  using NameDone = std::function<void(std::optional<std::string> name)>;
  using SelectDone = std::function<void(SavedGameStatus, std::optional<SavedGameMeta>)>;
  // Deletes a saved game by file name; true when it was deleted.
  using DeleteGame = std::function<bool(const std::string& filename)>;

  virtual ~GamesScreens() = default;

  // Asks once, at the first sign-in, for the name the player goes by,
  // offering `suggested`. nullopt (or an empty name): the player declined and
  // the sign-in fails. `done` must be called once.
  virtual void askPlayerName(std::string suggested, NameDone done) = 0;
  // `boards` holds the one board asked for, or every board when
  // `boardIdOrEmpty` is empty.
  virtual void showLeaderboards(std::string boardIdOrEmpty, std::vector<Leaderboard> boards) = 0;
  virtual void showAchievements(std::vector<AchievementState> achievements) = 0;
  // `games` are the saved games, most recently modified first, at most
  // `request.maxShown` of them. Answer Success with one of them, or with a
  // meta of empty file name for a new save (only when allowCreate);
  // NoneSelected when the player backs out. `done` must be called once;
  // `deleteGame` may be used (when allowDelete) before that.
  virtual void selectSavedGame(SavedGameSelection request, std::vector<SavedGameMeta> games, SelectDone done,
                               DeleteGame deleteGame) = 0;
};

// Stands in until the scene screens exist: takes the suggested name, shows
// nothing for leaderboards and achievements, and picks the most recently
// modified saved game, else a new save when creating is allowed, else none.
class DefaultGamesScreens final : public GamesScreens {
 public:
  void askPlayerName(std::string suggested, NameDone done) override;
  void showLeaderboards(std::string boardIdOrEmpty, std::vector<Leaderboard> boards) override;
  void showAchievements(std::vector<AchievementState> achievements) override;
  void selectSavedGame(SavedGameSelection request, std::vector<SavedGameMeta> games, SelectDone done,
                       DeleteGame deleteGame) override;
};

}  // namespace plat::games
