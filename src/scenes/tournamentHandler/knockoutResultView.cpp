// The knockout results view: the step just played, one line a result; after the final
// stage the final and the match for third place under their captions, and "Continue"
// stores the player's final standing.
#include "app/settings.h"
#include "competition/tournamentSteps.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/competitionScreens/resultsList.h"
#include "scenes/nextScene.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"

#include <array>

namespace kv {
namespace {

// Lines stand at 120 + spacing x k, k from 1.
struct ResultsLayout {
  TournamentPhase phase;
  float spacing;
};
// The stored phase is looked up here, and a phase without a row, such as the round of 16, shows no
// lines. The fewer the results, the wider the spacing: at 180 the lines stand at 300, 480 and so
// on, at 550 they stand at 670 and 1220.
constexpr std::array<ResultsLayout, 4> kLayouts = {{{TournamentPhase::quarterFinals, 180},
                                                    {TournamentPhase::semiFinals, 330},
                                                    {TournamentPhase::final, 550},
                                                    {TournamentPhase::end, 550}}};
constexpr float kFirstLineBase = 120;
constexpr int kCaptionSize = 80;
constexpr float kCaptionRise = 120;
// Indexed by the result's place in the round, so the end phase must yield two results at most, the
// final first.
constexpr std::array<const char*, 2> kCaptions = {"Final", "Third Place"};

class KnockoutResultView : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Matches result");
    auto record = readTournamentRecord(services.storage);
    // Without a record or a phase the lines are skipped, but "Continue" is still added below, so
    // the screen can be left.
    if (record && record->phase) {
      const bool timed = isTimedCondition(record->winCondition);
      const int count = knockoutResultsFor(*record->phase);
      for (const ResultsLayout& layout : kLayouts) {
        if (layout.phase != record->phase) continue;
        auto results = readKnockoutRound(services.storage, count, timed);
        if (!results) break;
        for (size_t k = 0; k < results->size(); ++k) {
          const MatchOutcome& m = (*results)[k];
          const float y = kFirstLineBase + layout.spacing * float(k + 1);
          const bool own = m.names(record->team);
          // A golden goal is passed on only under a timed win condition; under any other the
          // stored flag is ignored.
          ui::addResultLine(&view(),
                            ui::resultLine(m.first, m.firstGoals, m.secondGoals, m.second, timed && m.goldenGoal), y,
                            ui::kLargestResultLine, own);
          // The captions sit 120 above their lines, at 550 for the final and 1100 for the third
          // place.
          if (record->phase == TournamentPhase::end)
            newText(&view(), kCaptions[k], ui::kWidth / 2, y - kCaptionRise, kCaptionSize, Align::Center, ui::kWhite);
        }
      }
    }
    buttons_.add(&view(), "Continue", ui::kWidth / 2, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      // Listening ends before the step starts, so neither a second tap nor the back key can
      // confirm the results again.
      buttons_.setListening(false);
      // The confirming step is handed over as a function, and its result decides the scene that
      // follows.
      ui::leaveAfterStep(services, *this, [this] { return scene::sceneOf(confirmKnockoutResults(services.storage)); });
    });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }
  // Button 0 is "Continue", the only one added. The key counts as handled only when it is a back
  // key and the button is listening.
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeKnockoutResultView(Services& s) { return std::make_unique<KnockoutResultView>(s); }

}  // namespace kv
