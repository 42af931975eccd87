// The kept replays, newest first: the teams and the score, and below them the mode, the win
// condition, the kind of match and the date. A tap on a row watches it. A damaged replay is
// not listed; one made by a newer version of the game is, saying so, and does not open.
// Built afresh on every visit, so it always shows the folder as it is. While it is on view
// the venues of its newest replays are decoded ahead, and a row's while a finger is on it
// (in a window). In the browser,
// "Open file" watches a replay from a file (one saved from the replay screen, or from
// another device) without keeping it.
#include "app/gameCondition.h"
#include "match/replay.h"
#include "match/replayDocuments.h"
#include "platform/clock.h"
#include "platform/scenes.h"
#include "platform/widgets.h"
#include "scenes/matchesHandler/replayScreen.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/look.h"
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <ctime>
#include <memory>

namespace kv {
namespace {

constexpr float kRowHeight = 170;
constexpr float kListBottom = 1730;
constexpr float kTextLeft = 60;
constexpr float kScoreDy = -32, kDetailsDy = 34;
constexpr Color kDetailsGrey{0.85f, 0.85f, 0.85f, 1};
constexpr Color kRowLine{1, 1, 1, 0.25f};

struct ConditionName {
  std::string_view condition;
  std::string_view name;
};
constexpr ConditionName kConditionNames[] = {{gameCondition::normal, "Quick play"},
                                             {gameCondition::tournamentGroup, "Tournament group"},
                                             {gameCondition::tournamentKnockout, "Tournament knockout"},
                                             {gameCondition::tournamentFinal, "Tournament final"},
                                             {gameCondition::league, "League"},
                                             {gameCondition::twoPlayers, "2 players"}};

std::string conditionName(std::string_view condition) {
  for (const ConditionName& c : kConditionNames)
    if (c.condition == condition) return std::string(c.name);
  return std::string(condition);
}

std::string dateText(std::int64_t date) {
  if (date <= 0) return {};
  const std::time_t t = static_cast<std::time_t>(date);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char text[64];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M", &local);
  return text;
}

class ReplayList : public Scene {
public:
  ReplayList(Services& s, ReplayHandOff& handOff) : Scene(s), handOff_(handOff) {}

  void create() override {
    ui::screenFrame(&view(), "Replays", ui::kDenseTint);
    entries_ = listReplays(services.storage);
    scroll_ =
        std::make_unique<ScrollView>(&view(), services.input, services.timers, services.clock, 0, ui::kHeaderHeight,
                                     ui::kWidth, kListBottom - ui::kHeaderHeight, ScrollView::Direction::Vertical);
    Node* content = scroll_->content();
    rows_ =
        std::make_unique<RowWindow>(*scroll_, static_cast<int>(entries_.size()), 0, kRowHeight,
                                    [this](Node* row, int index) { buildRow(row, static_cast<std::size_t>(index)); });
    if (entries_.empty()) {
      newText(content, "No replays yet.", ui::kWidth / 2, 300, 40, Align::Center, ui::kWhite);
      newText(content, "Every match you play is kept here,", ui::kWidth / 2, 400, 36, Align::Center, kDetailsGrey);
      newText(content, "the last 20 of them.", ui::kWidth / 2, 455, 36, Align::Center, kDetailsGrey);
    }
    scroll_->setContentLength(kRowHeight * static_cast<float>(entries_.size()));
    scroll_->onTap = [this](float, float y) { open(static_cast<int>(y / kRowHeight)); };
    // A finger on a row of another venue has its venue decoded while it is held (a tap is a
    // tenth of a second or so: about what the decoding takes).
    scroll_->onPress = [this](float, float y) {
      const int row = static_cast<int>(y / kRowHeight);
      if (y >= 0 && row < static_cast<int>(entries_.size()))
        ui::decodeVenueAhead(services, entries_[static_cast<std::size_t>(row)].venue);
    };
#ifdef __EMSCRIPTEN__
    constexpr float kBackX = ui::kBottomLeftX;
#else
    constexpr float kBackX = ui::kWidth / 2;
#endif
    buttons_.add(&view(), "Back", kBackX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      leave(scene::playMenu);
    });
#ifdef __EMSCRIPTEN__
    buttons_.add(&view(), "Open file", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] {
                   ui::playButtonSound(services);
                   chooseFile();
                 });
#endif
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    buttons_.setListening(true);
    scroll_->setListening(true);
    decodeVenuesAhead();
  }

  void hide(Phase phase) override {
    if (phase == Phase::Will) scroll_->setListening(false);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

  // A replay opened from a file is watched from where it lies; the list takes it back after.
  void fileOpened(const std::string& path) override {
    handOff_.chosen = ReplayChoice{"", path, scene::replays};
    leave(scene::matchesHandler::replay);
  }

private:
  void buildRow(Node* row, std::size_t i) const {
    const ReplayEntry& e = entries_[i];
    const float y = kRowHeight * (static_cast<float>(i) + 0.5f);
    std::string score, details;
    if (e.problem == ReplayProblem::newerFormat) {
      score = "A replay from a newer version";
      details = "Update the game to watch it";
    } else {
      score = replayScoreLine(e.homeTeam, e.homeGoals, e.awayGoals, e.awayTeam) + (e.quit ? " (quit)" : "");
      details = e.mode + " \u00b7 " + e.winCondition + " \u00b7 " + conditionName(e.gameCondition);
      if (const std::string date = dateText(e.date); !date.empty()) details += " \u00b7 " + date;
    }
    ui::fitWidth(newText(row, score, kTextLeft, y + kScoreDy, 44, Align::Left, ui::kWhite), ui::kWidth - 2 * kTextLeft);
    ui::fitWidth(newText(row, details, kTextLeft, y + kDetailsDy, 32, Align::Left, kDetailsGrey),
                 ui::kWidth - 2 * kTextLeft);
    newRect(row, ui::kWidth / 2, y + kRowHeight / 2, ui::kWidth, 2, kRowLine);
  }

  // While the list is on view the venues of the newest replays are decoded, so the one
  // tapped (most often the match just played) opens without decoding its picture: the two
  // newest different venues, as many as are held decoded (a replay of another one decodes
  // its venue when it opens, as before).
  void decodeVenuesAhead() {
    std::string newest;
    for (const ReplayEntry& e : entries_) {
      if (e.problem != ReplayProblem::none || e.venue.empty() || e.venue == newest) continue;
      ui::decodeVenueAhead(services, e.venue);
      if (!newest.empty()) return;
      newest = e.venue;
    }
  }

  void open(int row) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const ReplayEntry& e = entries_[static_cast<std::size_t>(row)];
    if (e.problem != ReplayProblem::none) return;
    ui::playSelectionSound(services);
    handOff_.chosen = ReplayChoice{e.name, "", scene::replays};
    leave(scene::matchesHandler::replay);
  }

  void leave(SceneName next) {
    scroll_->setListening(false);
    if (ui::leadTo(services, next, [this](bool on) { buttons_.setListening(on); }))
      services.scenes.removeScene(name());
    else
      scroll_->setListening(true);
  }

  ReplayHandOff& handOff_;
  std::vector<ReplayEntry> entries_;
  std::unique_ptr<ScrollView> scroll_;
  std::unique_ptr<RowWindow> rows_;  // only the rows in view are in the tree
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeReplayList(Services& s, ReplayHandOff& handOff) {
  return std::make_unique<ReplayList>(s, handOff);
}

}  // namespace kv
