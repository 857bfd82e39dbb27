#include "platform/games/local_games_service.hpp"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

#include "platform/games/reply.hpp"

namespace plat::games {

namespace {

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A random (version 4) UUID.
std::string makePlayerId() {
  std::random_device device;
  uint8_t b[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = device();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0x0f];
  }
  return out;
}

// Answers an operation on a later frame, exactly once, even when the screens
// call back more than once.
template <class Callback>
auto once(Callback cb) {
  return [cb = std::make_shared<Callback>(std::move(cb))](auto&&... args) mutable {
    if (!cb) return;
    auto taken = std::move(cb);
    cb.reset();
    (*taken)(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

LocalGamesService::LocalGamesService(std::filesystem::path databaseFile, Engine& engine)
    : engine_(engine),
      store_(std::move(databaseFile)),
      screens_(std::make_unique<DefaultGamesScreens>()),
      self_(std::make_shared<LocalGamesService*>(this)) {}

LocalGamesService::~LocalGamesService() {
  *self_ = nullptr;
}

void LocalGamesService::setScreens(std::unique_ptr<GamesScreens> screens) {
  screens_ = screens ? std::move(screens) : std::make_unique<DefaultGamesScreens>();
}

std::string LocalGamesService::systemUserName() {
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "Player";
}

bool LocalGamesService::ready() {
  return store_.open();
}

void LocalGamesService::activate() {
  ready();
}

void LocalGamesService::signedIn(const GamesStore::Player& player) {
  authenticated_ = true;
  player_ = LocalPlayer{player.name, player.id, ""};
}

bool LocalGamesService::setPlayerName(std::string name) {
  if (name.empty()) return false;
  if (!ready()) return false;
  if (store_.player()) {
    if (!store_.setPlayerName(name)) return false;
    if (authenticated_) player_.name = name;
    return true;
  }
  offeredName_ = std::move(name);
  return true;
}

void LocalGamesService::signInSilently(Done done) {
  bool ok = authenticated_;
  if (!ok && ready()) {
    if (auto p = store_.player(); p && !p->signedOut) {
      signedIn(*p);
      ok = true;
    }
  }
  detail::reply(engine_, 1, std::move(done), ok);
}

void LocalGamesService::signInInteractive(Done done) {
  if (!ready()) return detail::reply(engine_, 1, std::move(done), false);
  if (auto p = store_.player()) {
    const bool ok = !p->signedOut || store_.setSignedOut(false);
    if (ok) {
      p->signedOut = false;
      signedIn(*p);
    }
    return detail::reply(engine_, 1, std::move(done), ok);
  }
  const std::string suggested = offeredName_.empty() ? systemUserName() : offeredName_;
  screens_->askPlayerName(
      suggested, once([self = self_, engine = &engine_, done = std::move(done)](std::optional<std::string> name) {
        LocalGamesService* service = *self;
        bool ok = false;
        if (service && name && !name->empty()) {
          service->store_.createPlayer(makePlayerId(), *name);
          if (auto p = service->store_.player()) {
            service->signedIn(*p);
            ok = true;
          }
        }
        detail::reply(*engine, 1, done, ok);
      }));
}

void LocalGamesService::signOut() {
  if (ready() && store_.player()) store_.setSignedOut(true);
  authenticated_ = false;
  player_ = {};
}

LocalPlayer LocalGamesService::localPlayer() const {
  return authenticated_ ? player_ : LocalPlayer{};
}

void LocalGamesService::reportProgress(std::string achievementId, double percent, Done done) {
  bool ok = false;
  if (authenticated_ && ready() && !achievementId.empty() && !std::isnan(percent))
    ok = store_.reportProgress(achievementId, std::clamp(percent, 0.0, 100.0), nowMs());
  detail::reply(engine_, 1, std::move(done), ok);
}

void LocalGamesService::loadAchievements(std::function<void(std::vector<AchievementState>)> done) {
  std::vector<AchievementState> list;
  if (authenticated_ && ready()) list = store_.achievements();
  detail::reply(engine_, 1, std::move(done), std::move(list));
}

void LocalGamesService::reportScore(int64_t score, std::string boardId, Done done) {
  bool ok = false;
  if (authenticated_ && ready() && !boardId.empty()) ok = store_.addScore(boardId, score, nowMs());
  detail::reply(engine_, 1, std::move(done), ok);
}

void LocalGamesService::loadScores(std::string boardId, std::function<void(std::vector<ScoreEntry>)> done) {
  std::vector<ScoreEntry> list;
  if (authenticated_ && ready()) list = store_.scores(boardId, player_.name);
  detail::reply(engine_, 1, std::move(done), std::move(list));
}

void LocalGamesService::showLeaderboards(std::string boardIdOrEmpty) {
  if (!authenticated_ || !ready()) return;
  std::vector<Leaderboard> boards;
  if (!boardIdOrEmpty.empty()) {
    boards.push_back({boardIdOrEmpty, store_.scores(boardIdOrEmpty, player_.name)});
  } else {
    for (std::string& id : store_.boards()) {
      std::vector<ScoreEntry> scores = store_.scores(id, player_.name);
      boards.push_back({std::move(id), std::move(scores)});
    }
  }
  screens_->showLeaderboards(std::move(boardIdOrEmpty), std::move(boards));
}

void LocalGamesService::showAchievements() {
  if (!authenticated_ || !ready()) return;
  screens_->showAchievements(store_.achievements());
}

void LocalGamesService::selectSavedGame(std::string title, int maxShown, bool allowCreate, bool allowDelete,
                                        SelectDone done) {
  if (!authenticated_ || !ready())
    return detail::reply(engine_, 1, std::move(done), SavedGameStatus::Failed, std::optional<SavedGameMeta>());
  std::vector<SavedGameMeta> games = store_.savedGames();
  if (maxShown > 0 && games.size() > static_cast<size_t>(maxShown)) games.resize(static_cast<size_t>(maxShown));
  GamesScreens::DeleteGame deleteGame;
  if (allowDelete) {
    deleteGame = [self = self_](const std::string& filename) { return *self && (*self)->deleteSavedGame(filename); };
  }
  screens_->selectSavedGame(
      SavedGameSelection{std::move(title), maxShown, allowCreate, allowDelete}, std::move(games),
      once([engine = &engine_, allowCreate, done = std::move(done)](SavedGameStatus status,
                                                                    std::optional<SavedGameMeta> meta) {
        // A screen may not offer what was not allowed.
        if (status == SavedGameStatus::Success && (!meta || (meta->filename.empty() && !allowCreate))) {
          status = SavedGameStatus::Failed;
          meta.reset();
        }
        if (status != SavedGameStatus::Success) meta.reset();
        detail::reply(*engine, 1, done, status, std::move(meta));
      }),
      std::move(deleteGame));
}

bool LocalGamesService::deleteSavedGame(const std::string& filename) {
  return ready() && store_.deleteSavedGame(filename);
}

void LocalGamesService::openSavedGame(std::string filename, std::function<void(bool ok, SavedGameMeta)> done) {
  std::optional<SavedGameMeta> meta;
  if (authenticated_ && ready() && !filename.empty()) meta = store_.openSavedGame(filename, nowMs());
  const bool ok = meta.has_value();
  if (!ok) {
    meta.emplace();
    meta->filename = std::move(filename);
  }
  detail::reply(engine_, 1, std::move(done), ok, std::move(*meta));
}

void LocalGamesService::readBytes(const SavedGameMeta& meta, std::function<void(bool ok, Bytes)> done) {
  std::optional<Bytes> bytes;
  if (authenticated_ && ready()) bytes = store_.readSavedGame(meta);
  const bool ok = bytes.has_value();
  detail::reply(engine_, 1, std::move(done), ok, ok ? std::move(*bytes) : Bytes{});
}

void LocalGamesService::commit(const SavedGameMeta& meta, double playedSeconds, std::string description, Bytes data,
                               Done done) {
  bool ok = false;
  if (authenticated_ && ready() && std::isfinite(playedSeconds) && playedSeconds >= 0)
    ok = store_.commitSavedGame(meta, playedSeconds, description, data, nowMs());
  detail::reply(engine_, 1, std::move(done), ok);
}

}  // namespace plat::games
