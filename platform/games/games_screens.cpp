#include "platform/games/games_screens.hpp"

namespace plat::games {

void DefaultGamesScreens::askPlayerName(std::string suggested, NameDone done) {
  done(std::move(suggested));
}

void DefaultGamesScreens::showLeaderboards(std::string, std::vector<Leaderboard>) {}

void DefaultGamesScreens::showAchievements(std::vector<AchievementState>) {}

void DefaultGamesScreens::selectSavedGame(SavedGameSelection request, std::vector<SavedGameMeta> games, SelectDone done,
                                          DeleteGame) {
  if (!games.empty()) {
    done(SavedGameStatus::Success, std::move(games.front()));
  } else if (request.allowCreate) {
    done(SavedGameStatus::Success, SavedGameMeta{});
  } else {
    done(SavedGameStatus::NoneSelected, std::nullopt);
  }
}

}  // namespace plat::games
