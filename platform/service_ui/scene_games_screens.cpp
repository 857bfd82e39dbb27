#include "platform/service_ui/scene_games_screens.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/games/reply.hpp"
#include "platform/service_ui/input_field.hpp"
#include "platform/service_ui/screen_kit.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace plat::service_ui {

using games::AchievementState;
using games::Leaderboard;
using games::SavedGameMeta;
using games::SavedGameSelection;
using games::SavedGameStatus;

namespace {

// One screen on show: its answer for when it goes without one.
struct ScreenState {
  Ref<GameObject> root;
  std::function<void()> cancel;
  bool answered = false;

  // True the first time: the caller answers. The screen then closes.
  bool takeAnswer() {
    if (answered) return false;
    answered = true;
    cancel = nullptr;
    if (GameObject* g = root.get(); g && !g->destroyRequested()) Engine::current().destroy(*g);
    return true;
  }
};

// Answers a screen as a cancel when its objects go without an answer.
class ScreenGuard final : public Behaviour {
 public:
  std::shared_ptr<ScreenState> state;

  void onDestroy() override {
    if (!state || state->answered) return;
    state->answered = true;
    auto cancel = std::move(state->cancel);
    state->cancel = nullptr;
    if (cancel) cancel();
  }
};

std::shared_ptr<ScreenState> openScreen(GameObject& root, std::function<void()> cancel) {
  auto state = std::make_shared<ScreenState>();
  state->root = &root;
  state->cancel = std::move(cancel);
  root.addComponent<ScreenGuard>()->state = state;
  return state;
}

// A cell of a row, `x` units in from the row's left (or right) edge.
Place leftCell(float x, float width) {
  return {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {width, 0.f}, {x, 0.f}};
}
Place rightCell(float x, float width) {
  return {{1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {width, 0.f}, {-x, 0.f}};
}

void setButtonOn(Button& button, bool on, Color color = colors::kButton) {
  button.setInteractable(on);
  if (auto* face = button.gameObject().getComponent<Image>()) face->color = on ? color : colors::kButtonQuiet;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

constexpr Vec2 kListPanel{960.f, 680.f};
constexpr float kRowsTop = 170.f;
constexpr float kRowHeight = 52.f;
constexpr float kRowStep = 58.f;
constexpr float kRowInset = 30.f;
constexpr float kBottomY = -kListPanel.y / 2 + 56.f;

// A list shown a page at a time, with page buttons while there is more
// than one page.
struct Pager {
  Ref<GameObject> panel, rows;
  Ref<Text> pageLabel;
  Ref<GameObject> prev, next;
  int page = 0;
  int count = 0;
  std::string emptyText;
  // Fills row `row` (the element for slot `slot` of the page) with item `index`.
  std::function<void(GameObject& row, int index, int slot)> makeRow;

  int pageCount() const {
    return std::max(1, (count + SceneGamesScreens::kRowsPerPage - 1) / SceneGamesScreens::kRowsPerPage);
  }
};

void rebuild(Pager& p) {
  GameObject* panel = p.panel.get();
  if (!panel) return;
  p.page = std::clamp(p.page, 0, p.pageCount() - 1);
  if (GameObject* old = p.rows.get()) {
    // Renamed so that a lookup by name finds the new rows at once.
    old->setName("Rows (closed)");
    Engine::current().destroy(*old);
  }
  GameObject& rows = makeElement(*panel, "Rows", Place::fill());
  p.rows = &rows;
  if (p.count == 0) {
    makeLabel(rows, "Empty", Place::row(kRowsTop + kRowStep, kRowHeight, kRowInset), p.emptyText, 28,
              TextAnchor::MiddleCenter, colors::kTextDim);
  }
  const int first = p.page * SceneGamesScreens::kRowsPerPage;
  const int last = std::min(p.count, first + SceneGamesScreens::kRowsPerPage);
  for (int i = first; i < last; ++i) {
    const int slot = i - first;
    Image& row =
        makePanel(rows, "Row" + std::to_string(slot), Place::row(kRowsTop + slot * kRowStep, kRowHeight, kRowInset),
                  slot % 2 ? colors::kRowAlt : colors::kRow);
    p.makeRow(row.gameObject(), i, slot);
  }
  const bool paged = p.pageCount() > 1;
  if (GameObject* g = p.prev.get()) g->setActive(paged && p.page > 0);
  if (GameObject* g = p.next.get()) g->setActive(paged && p.page + 1 < p.pageCount());
  if (Text* t = p.pageLabel.get()) {
    t->text = paged ? std::to_string(p.page + 1) + " / " + std::to_string(p.pageCount()) : "";
  }
}

// Page buttons and the page label at the bottom left of a list panel.
std::shared_ptr<Pager> makePager(GameObject& panel, std::string emptyText) {
  auto pager = std::make_shared<Pager>();
  pager->panel = &panel;
  pager->emptyText = std::move(emptyText);
  std::weak_ptr<Pager> weak = pager;
  Button& prev = makeButton(panel, "PrevPage", Place::centred({80, 64}, {-410, kBottomY}), "<", [weak] {
    if (auto p = weak.lock()) {
      --p->page;
      rebuild(*p);
    }
  });
  Button& next = makeButton(panel, "NextPage", Place::centred({80, 64}, {-230, kBottomY}), ">", [weak] {
    if (auto p = weak.lock()) {
      ++p->page;
      rebuild(*p);
    }
  });
  pager->prev = &prev.gameObject();
  pager->next = &next.gameObject();
  pager->pageLabel =
      &makeLabel(panel, "Page", Place::centred({100, 64}, {-320, kBottomY}), "", 26, TextAnchor::MiddleCenter);
  return pager;
}

GameObject& listPanel(GameObject& root, const std::string& title) {
  GameObject& panel = makePanel(root, "Panel", Place::centred(kListPanel), colors::kPanel).gameObject();
  makeLabel(panel, "Title", Place::fromTop({kListPanel.x - 60, 60}, {0, -20}), title, 38, TextAnchor::MiddleCenter);
  return panel;
}

// Keeps a Pager alive as long as its screen.
class PagerHolder final : public Component {
 public:
  std::shared_ptr<Pager> pager;
};

}  // namespace

SceneGamesScreens::SceneGamesScreens() : engine_(Engine::current()) {}

SceneGamesScreens::~SceneGamesScreens() {
  closeAll();
}

void SceneGamesScreens::track(GameObject& root) {
  std::erase_if(shown_, [](const Ref<GameObject>& r) { return !r || r->destroyRequested(); });
  shown_.emplace_back(&root);
}

std::vector<GameObject*> SceneGamesScreens::shownScreens() const {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& r : shown_)
    if (GameObject* g = r.get(); g && !g->destroyRequested()) out.push_back(g);
  return out;
}

void SceneGamesScreens::closeAll() {
  std::vector<Ref<GameObject>> shown;
  shown.swap(shown_);
  for (Ref<GameObject>& r : shown) {
    GameObject* g = r.get();
    if (!g) continue;
    // The guard answers now, not when the objects are freed at the end of
    // the frame: these screens may be going away with their service.
    if (auto* guard = g->getComponent<ScreenGuard>()) {
      guard->onDestroy();
      guard->state.reset();
    }
    if (!g->destroyRequested()) engine_.destroy(*g);
  }
}

void SceneGamesScreens::askPlayerName(std::string suggested, NameDone done) {
  askName(tr("chooseName", "Choose your player name"), std::move(suggested), std::move(done));
}

void SceneGamesScreens::showPlayerNameEditor(std::string current, NameDone done) {
  askName(tr("changeName", "Change your player name"), std::move(current), std::move(done));
}

void SceneGamesScreens::askName(std::string title, std::string offered, NameDone done) {
  GameObject& root = makeOverlay("GamesScreens.PlayerName", kSortingOrder, colors::kDimmer);
  auto answer = std::make_shared<NameDone>(std::move(done));
  auto state = openScreen(root, [answer] {
    if (*answer) (*answer)(std::nullopt);
  });
  track(root);

  GameObject& panel = makePanel(root, "Panel", Place::centred({760, 380}), colors::kPanel).gameObject();
  makeLabel(panel, "Title", Place::fromTop({700, 60}, {0, -30}), std::move(title), 36, TextAnchor::MiddleCenter);

  Image& box = makePanel(panel, "Field", Place::centred({600, 72}, {0, 20}), colors::kField);
  auto* field = box.gameObject().addComponent<InputField>();
  field->maxLength = kMaxNameLength;
  Text& shown = makeLabel(box.gameObject(), "Text", Place::fill(16), "", 32, TextAnchor::MiddleLeft, colors::kTextDark);
  Text& hint = makeLabel(box.gameObject(), "Placeholder", Place::fill(16), tr("yourName", "Your name"), 32,
                         TextAnchor::MiddleLeft, colors::kTextDim);
  field->textComponent = &shown;
  field->placeholder = &hint;
  field->setText(std::move(offered));

  auto submit = [state, answer, ref = Ref<InputField>(field)] {
    InputField* f = ref.get();
    if (!f) return;
    std::string name = trimmed(f->text());
    if (name.empty() || !state->takeAnswer()) return;
    if (*answer) (*answer)(std::move(name));
  };
  Button& ok = makeButton(panel, "OK", Place::centred({220, 72}, {130, -120}), tr("ok", "OK"), submit);
  makeButton(
      panel, "Cancel", Place::centred({220, 72}, {-130, -120}), tr("cancel", "Cancel"),
      [state, answer] {
        if (state->takeAnswer() && *answer) (*answer)(std::nullopt);
      },
      colors::kButtonQuiet);
  auto okState = [okRef = Ref<Button>(&ok)](const std::string& text) {
    if (Button* b = okRef.get()) setButtonOn(*b, !trimmed(text).empty());
  };
  okState(field->text());
  field->onValueChanged.connect(okState);
  field->onSubmit.connect([submit](const std::string&) { submit(); });
  field->focus();
}

void SceneGamesScreens::showLeaderboards(std::string boardIdOrEmpty, std::vector<Leaderboard> boards) {
  GameObject& root = makeOverlay("GamesScreens.Leaderboards", kSortingOrder, colors::kDimmer);
  auto state = openScreen(root, nullptr);
  track(root);
  GameObject& panel = listPanel(root, tr("leaderboard", "Leaderboard"));

  struct Boards {
    std::vector<Leaderboard> list;
    size_t shown = 0;
    Ref<Text> name;
  };
  auto data = std::make_shared<Boards>();
  data->list = std::move(boards);
  if (!boardIdOrEmpty.empty()) {
    auto it = std::find_if(data->list.begin(), data->list.end(),
                           [&](const Leaderboard& b) { return b.boardId == boardIdOrEmpty; });
    if (it != data->list.end()) data->shown = static_cast<size_t>(it - data->list.begin());
  }
  data->name = &makeLabel(panel, "Board", Place::fromTop({640, 40}, {0, -80}), "", 28, TextAnchor::MiddleCenter,
                          colors::kTextDim);

  GameObject& header = makeElement(panel, "Header", Place::row(kRowsTop - 44, 40, kRowInset));
  makeLabel(header, "Rank", leftCell(20, 120), tr("rank", "Rank"), 24, TextAnchor::MiddleLeft, colors::kTextDim);
  makeLabel(header, "Name", leftCell(160, 440), tr("name", "Name"), 24, TextAnchor::MiddleLeft, colors::kTextDim);
  makeLabel(header, "Score", rightCell(20, 240), tr("score", "Score"), 24, TextAnchor::MiddleRight, colors::kTextDim);

  auto pager = makePager(panel, "");
  root.addComponent<PagerHolder>()->pager = pager;
  std::weak_ptr<Boards> weakData = data;
  pager->makeRow = [data](GameObject& row, int index, int) {
    const games::ScoreEntry& e = data->list[data->shown].scores[static_cast<size_t>(index)];
    makeLabel(row, "Rank", leftCell(20, 120), std::to_string(e.rank), 28);
    makeLabel(row, "Name", leftCell(160, 440), e.playerName, 28);
    makeLabel(row, "Score", rightCell(20, 240), std::to_string(e.score), 28, TextAnchor::MiddleRight);
  };
  std::weak_ptr<Pager> weakPager = pager;
  auto showBoard = [weakData, weakPager] {
    auto d = weakData.lock();
    auto p = weakPager.lock();
    if (!d || !p) return;
    if (d->list.empty()) {
      p->count = 0;
      p->emptyText = tr("noLeaderboards", "No leaderboards yet.");
      if (Text* t = d->name.get()) t->text = "";
    } else {
      const Leaderboard& b = d->list[d->shown];
      p->count = static_cast<int>(b.scores.size());
      p->emptyText = tr("noScores", "No scores yet.");
      if (Text* t = d->name.get()) t->text = tr(b.boardId, b.boardId);
    }
    p->page = 0;
    rebuild(*p);
  };
  if (data->list.size() > 1) {
    auto turn = [weakData, showBoard](int by) {
      if (auto d = weakData.lock()) {
        const size_t n = d->list.size();
        d->shown = by < 0 ? (d->shown + n - 1) % n : (d->shown + 1) % n;
        showBoard();
      }
    };
    makeButton(
        panel, "PrevBoard", Place::fromTop({64, 40}, {-360, -80}), "<", [turn] { turn(-1); }, colors::kButtonQuiet);
    makeButton(
        panel, "NextBoard", Place::fromTop({64, 40}, {360, -80}), ">", [turn] { turn(1); }, colors::kButtonQuiet);
  }
  showBoard();

  makeButton(panel, "Close", Place::centred({220, 64}, {300, kBottomY}), tr("close", "Close"),
             [state] { state->takeAnswer(); });
}

void SceneGamesScreens::showAchievements(std::vector<AchievementState> achievements) {
  GameObject& root = makeOverlay("GamesScreens.Achievements", kSortingOrder, colors::kDimmer);
  auto state = openScreen(root, nullptr);
  track(root);
  GameObject& panel = listPanel(root, tr("achievements", "Achievements"));

  auto list = std::make_shared<std::vector<AchievementState>>(std::move(achievements));
  auto pager = makePager(panel, tr("noAchievements", "No achievements yet."));
  root.addComponent<PagerHolder>()->pager = pager;
  pager->count = static_cast<int>(list->size());
  pager->makeRow = [list](GameObject& row, int index, int) {
    const AchievementState& a = (*list)[static_cast<size_t>(index)];
    const double percent = a.completed ? 100.0 : std::clamp(a.percent, 0.0, 100.0);
    makeLabel(row, "Name", leftCell(20, 560), tr(a.id, a.id), 28);
    const std::string state =
        a.completed ? tr("achievementDone", "Done") : std::to_string(static_cast<int>(std::floor(percent))) + "%";
    makeLabel(row, "State", rightCell(20, 120), state, 28, TextAnchor::MiddleRight,
              a.completed ? Color{0.55f, 0.9f, 0.55f, 1.f} : colors::kText);
    Image& bar = makePanel(row, "Bar", rightCell(160, 160), colors::kButtonQuiet);
    RectTransform* r = bar.rectTransform();
    r->setSizeDelta({160, -36});
    Image& filled = makePanel(bar.gameObject(), "Fill", Place::fill(), colors::kButton);
    filled.raycastTarget = false;
    filled.rectTransform()->setAnchorMax({static_cast<float>(percent / 100.0), 1.f});
    bar.raycastTarget = false;
  };
  rebuild(*pager);

  makeButton(panel, "Close", Place::centred({220, 64}, {300, kBottomY}), tr("close", "Close"),
             [state] { state->takeAnswer(); });
}

void SceneGamesScreens::selectSavedGame(SavedGameSelection request, std::vector<SavedGameMeta> games, SelectDone done,
                                        DeleteGame deleteGame) {
  GameObject& root = makeOverlay("GamesScreens.SavedGames", kSortingOrder, colors::kDimmer);
  auto answer = std::make_shared<SelectDone>(std::move(done));
  auto state = openScreen(root, [answer] {
    if (*answer) (*answer)(SavedGameStatus::NoneSelected, std::nullopt);
  });
  track(root);
  GameObject& panel = listPanel(root, request.title.empty() ? tr("savedGames", "Saved games") : request.title);

  struct Saves {
    std::vector<SavedGameMeta> list;
    DeleteGame erase;
    std::string armed;  // the file name whose Delete was tapped once
  };
  auto data = std::make_shared<Saves>();
  data->list = std::move(games);
  if (request.allowDelete) data->erase = std::move(deleteGame);

  auto pager = makePager(panel, tr("noCloud", "No saved game."));
  root.addComponent<PagerHolder>()->pager = pager;
  pager->count = static_cast<int>(data->list.size());
  std::weak_ptr<Pager> weakPager = pager;
  pager->makeRow = [data, state, answer, weakPager](GameObject& row, int index, int) {
    const SavedGameMeta& meta = data->list[static_cast<size_t>(index)];
    auto* select = row.addComponent<Button>();
    select->onClick.connect([state, answer, meta] {
      if (state->takeAnswer() && *answer) (*answer)(SavedGameStatus::Success, meta);
    });
    makeLabel(row, "Description", leftCell(20, 420), meta.description.empty() ? meta.filename : meta.description, 28);
    makeLabel(row, "Played", leftCell(460, 270), tr("played", "Played") + " " + formatDuration(meta.playedSeconds), 22,
              TextAnchor::MiddleLeft, colors::kTextDim);
    if (!data->erase) return;
    const bool armed = data->armed == meta.filename;
    const std::string filename = meta.filename;
    makeButton(
        row, "Delete", rightCell(8, 150), armed ? tr("deleteSure", "Sure?") : tr("delete", "Delete"),
        [data, weakPager, filename] {
          auto p = weakPager.lock();
          if (!p || !data->erase) return;
          if (data->armed != filename) {
            data->armed = filename;
          } else {
            data->armed.clear();
            if (data->erase(filename)) {
              std::erase_if(data->list, [&](const SavedGameMeta& m) { return m.filename == filename; });
              p->count = static_cast<int>(data->list.size());
            }
          }
          rebuild(*p);
        },
        colors::kDanger);
  };
  rebuild(*pager);

  makeButton(
      panel, "Cancel", Place::centred({200, 64}, {120, kBottomY}), tr("cancel", "Cancel"),
      [state, answer] {
        if (state->takeAnswer() && *answer) (*answer)(SavedGameStatus::NoneSelected, std::nullopt);
      },
      colors::kButtonQuiet);
  if (request.allowCreate) {
    makeButton(panel, "New", Place::centred({200, 64}, {340, kBottomY}), tr("newSave", "New"), [state, answer] {
      if (state->takeAnswer() && *answer) (*answer)(SavedGameStatus::Success, SavedGameMeta{});
    });
  }
}

bool installSceneGamesScreens() {
  auto* local = dynamic_cast<games::LocalGamesService*>(&games::service());
  if (!local) return false;
  local->setScreens(std::make_unique<SceneGamesScreens>());
  return true;
}

void showPlayerNameEditor(std::function<void(bool renamed)> done) {
  Engine& engine = Engine::current();
  auto* local = dynamic_cast<games::LocalGamesService*>(&games::service());
  if (!local || !local->isAuthenticated()) return games::detail::reply(engine, 1, std::move(done), false);
  auto finish = [engine = &engine, done = std::move(done)](std::optional<std::string> name) {
    // Looked up again: the service may have been replaced while the prompt was up.
    bool renamed = false;
    if (name && !name->empty()) {
      if (auto* now = dynamic_cast<games::LocalGamesService*>(&games::service()); now && now->isAuthenticated())
        renamed = now->setPlayerName(*name);
    }
    games::detail::reply(*engine, 1, done, renamed);
  };
  const std::string current = local->localPlayer().name;
  if (auto* scene = dynamic_cast<SceneGamesScreens*>(&local->screens()))
    scene->showPlayerNameEditor(current, std::move(finish));
  else
    local->screens().askPlayerName(current, std::move(finish));
}

}  // namespace plat::service_ui
