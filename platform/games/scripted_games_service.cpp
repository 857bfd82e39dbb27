#include "platform/games/scripted_games_service.hpp"

#include "platform/games/reply.hpp"

namespace plat::games {

ScriptedGamesService::ScriptedGamesService(Engine& engine)
    : engine_(engine), self_(std::make_shared<ScriptedGamesService*>(this)) {}

ScriptedGamesService::~ScriptedGamesService() {
  *self_ = nullptr;
}

void ScriptedGamesService::script(GamesOp op, ScriptedAnswer answer) {
  queued_[op].push_back(answer);
}

void ScriptedGamesService::setDefault(GamesOp op, ScriptedAnswer answer) {
  defaults_[op] = answer;
}

void ScriptedGamesService::setSelection(SavedGameMeta meta) {
  selection_ = std::move(meta);
}

void ScriptedGamesService::setSelectionNone() {
  selection_.reset();
}

void ScriptedGamesService::setSavedGame(SavedGameMeta meta, Bytes bytes) {
  std::string name = meta.filename;
  saved_[std::move(name)] = Saved{std::move(meta), std::move(bytes)};
}

const Bytes* ScriptedGamesService::savedBytes(const std::string& filename) const {
  auto it = saved_.find(filename);
  return it == saved_.end() ? nullptr : &it->second.bytes;
}

GamesCall& ScriptedGamesService::record(GamesOp op, std::string id, double number) {
  GamesCall& call = calls_.emplace_back();
  call.op = op;
  call.id = std::move(id);
  call.number = number;
  return call;
}

std::vector<GamesOp> ScriptedGamesService::ops() const {
  std::vector<GamesOp> out;
  for (auto& c : calls_) out.push_back(c.op);
  return out;
}

ScriptedAnswer ScriptedGamesService::next(GamesOp op) {
  auto& q = queued_[op];
  if (!q.empty()) {
    ScriptedAnswer a = q.front();
    q.pop_front();
    return a;
  }
  auto it = defaults_.find(op);
  return it == defaults_.end() ? ScriptedAnswer{} : it->second;
}

void ScriptedGamesService::activate() {
  record(GamesOp::Activate);
}

void ScriptedGamesService::signIn(GamesOp op, Done done) {
  record(op);
  const ScriptedAnswer a = next(op);
  // The signed-in state changes when the answer arrives, as with a real service.
  detail::postAfterFrames(engine_, a.delayFrames, [self = self_, ok = a.ok, done = std::move(done)] {
    if (*self && ok) (*self)->authenticated_ = true;
    if (done) done(ok);
  });
}

void ScriptedGamesService::signInSilently(Done done) {
  signIn(GamesOp::SignInSilently, std::move(done));
}

void ScriptedGamesService::signInInteractive(Done done) {
  signIn(GamesOp::SignInInteractive, std::move(done));
}

void ScriptedGamesService::signOut() {
  record(GamesOp::SignOut);
  authenticated_ = false;
}

void ScriptedGamesService::reportProgress(std::string achievementId, double percent, Done done) {
  record(GamesOp::ReportProgress, achievementId, percent);
  const ScriptedAnswer a = next(GamesOp::ReportProgress);
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok);
}

void ScriptedGamesService::loadAchievements(std::function<void(std::vector<AchievementState>)> done) {
  record(GamesOp::LoadAchievements);
  const ScriptedAnswer a = next(GamesOp::LoadAchievements);
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok ? achievements_ : std::vector<AchievementState>{});
}

void ScriptedGamesService::reportScore(int64_t score, std::string boardId, Done done) {
  record(GamesOp::ReportScore, boardId).score = score;
  const ScriptedAnswer a = next(GamesOp::ReportScore);
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok);
}

void ScriptedGamesService::loadScores(std::string boardId, std::function<void(std::vector<ScoreEntry>)> done) {
  record(GamesOp::LoadScores, boardId);
  const ScriptedAnswer a = next(GamesOp::LoadScores);
  std::vector<ScoreEntry> list;
  if (a.ok)
    if (auto it = scores_.find(boardId); it != scores_.end()) list = it->second;
  detail::reply(engine_, a.delayFrames, std::move(done), std::move(list));
}

void ScriptedGamesService::showLeaderboards(std::string boardIdOrEmpty) {
  record(GamesOp::ShowLeaderboards, std::move(boardIdOrEmpty));
}

void ScriptedGamesService::showAchievements() {
  record(GamesOp::ShowAchievements);
}

void ScriptedGamesService::selectSavedGame(std::string title, int maxShown, bool, bool, SelectDone done) {
  record(GamesOp::SelectSavedGame, title, static_cast<double>(maxShown));
  const ScriptedAnswer a = next(GamesOp::SelectSavedGame);
  if (!a.ok)
    return detail::reply(engine_, a.delayFrames, std::move(done), SavedGameStatus::Failed,
                         std::optional<SavedGameMeta>());
  const SavedGameStatus status = selection_ ? SavedGameStatus::Success : SavedGameStatus::NoneSelected;
  detail::reply(engine_, a.delayFrames, std::move(done), status, selection_);
}

void ScriptedGamesService::openSavedGame(std::string filename, std::function<void(bool ok, SavedGameMeta)> done) {
  record(GamesOp::OpenSavedGame, filename);
  const ScriptedAnswer a = next(GamesOp::OpenSavedGame);
  SavedGameMeta meta;
  if (auto it = saved_.find(filename); it != saved_.end()) {
    meta = it->second.meta;
  } else {
    meta.filename = filename;
    meta.revision = 1;
  }
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok, std::move(meta));
}

void ScriptedGamesService::readBytes(const SavedGameMeta& meta, std::function<void(bool ok, Bytes)> done) {
  record(GamesOp::ReadBytes, meta.filename);
  const ScriptedAnswer a = next(GamesOp::ReadBytes);
  Bytes bytes;
  if (a.ok)
    if (auto it = saved_.find(meta.filename); it != saved_.end()) bytes = it->second.bytes;
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok, std::move(bytes));
}

void ScriptedGamesService::commit(const SavedGameMeta& meta, double playedSeconds, std::string description, Bytes data,
                                  Done done) {
  GamesCall& call = record(GamesOp::Commit, meta.filename, playedSeconds);
  call.description = description;
  call.bytes = data;
  const ScriptedAnswer a = next(GamesOp::Commit);
  if (a.ok) {
    Saved& s = saved_[meta.filename];
    s.meta = meta;
    s.meta.playedSeconds = playedSeconds;
    s.meta.description = std::move(description);
    s.bytes = std::move(data);
  }
  detail::reply(engine_, a.delayFrames, std::move(done), a.ok);
}

}  // namespace plat::games
