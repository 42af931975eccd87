/*
 * Runs the set-up steps as a chain of scenes, all of one class. The step number ties it together:
 * it picks the control to build, the title, the document key and the neighbouring scenes.
 * Confirming a step writes its value to the copy's document and only then moves on, while going
 * back stores nothing here. Starting selections for the columns and strips come from session
 * variables, not from that document.
 */
#include "scenes/competitionScreens/wizard.h"

#include "app/catalogue.h"
#include "app/progress.h"
#include "app/sessionVariables.h"
#include "app/settings.h"
#include "competition/leagueDocuments.h"
#include "competition/newCompetition.h"
#include "competition/tournamentDocuments.h"
#include "platform/random.h"
#include "platform/session.h"
#include "scenes/ui/entryStrip.h"
#include "scenes/ui/look.h"
#include "scenes/ui/notice.h"
#include "scenes/ui/radioColumn.h"
#include "scenes/ui/teamList.h"

#include <memory>

namespace kv {

namespace t = scene::tournamentHandler;
namespace l = scene::leagueHandler;

// Values fill the fields by position, so reordering WizardCopy's fields means reordering both
// copies. Swapping hub and creation would still compile, as both are scene names.
const WizardCopy kTournamentWizard{
    {t::chooseMode, t::winCondition, t::chooseVenue, t::chooseBall, t::chooseTeam},
    kNewTournamentDocument,
    {"Choose tournament mode", "Choose tournament win condition", "Choose tournament field", "Choose tournament ball"},
    t::tournament,
    t::createTournament,
    true};

const WizardCopy kLeagueWizard{
    {l::chooseMode, l::winCondition, l::chooseVenue, l::chooseBall, l::chooseTeam},
    kNewLeagueDocument,
    {"Choose league mode", "Choose league win condition", "Choose league field", "Choose league ball"},
    l::league,
    l::createLeague,
    false};

namespace {

// The numeric values index steps, titles and kNewCompetitionKeys, so the order here must stay in
// line with all three.
enum class Step { Mode, WinCondition, Venue, Ball, Team };

constexpr const char* kTeamTitle = "Choose your team";

// The panel around the radio column, as the settings' pickers size theirs.
constexpr float kPanelWidth = 0.55f * ui::kWidth;
constexpr float kPanelMargin = 110;

// Step 5's rows: the name centred, the flag 300 units to its right.
constexpr ui::TeamRowLook kTeamRow{ui::kWidth / 2 + 300, ui::kWidth / 2, Align::Center};

class WizardStep : public Scene {
public:
  WizardStep(Services& s, const WizardCopy& copy, Step step) : Scene(s), copy_(copy), step_(step) {}

  void create() override {
    const int i = static_cast<int>(step_);
    // There are only four titles; the team step, index 4, would read past their end.
    ui::screenFrame(&view(), step_ == Step::Team ? kTeamTitle : copy_.titles[size_t(i)]);
    switch (step_) {
      case Step::Mode: buildColumn({kModes.begin(), kModes.end()}, var::mode); break;
      case Step::WinCondition: buildColumn({kWinConditions.begin(), kWinConditions.end()}, var::winCondition); break;
      case Step::Venue: buildStrip(ui::StripKind::Venue, var::field); break;
      case Step::Ball: buildStrip(ui::StripKind::Ball, var::ball); break;
      case Step::Team:
        teams_ = std::make_unique<ui::TeamList>(&view(), services, 0, ui::kWidth, kTeamRow, true);
        // A tap only moves the selection. Nothing is stored until Play is pressed.
        teams_->onRowTap = [this](int row) {
          ui::playSelectionSound(services);
          teams_->setSelected(row);
        };
        break;
    }
    // Back has to be added first, because key() presses button 0 for the back key.
    buttons_.add(&view(), "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { back(); });
    buttons_.add(&view(), step_ == Step::Team ? "Play" : "Accept", ui::kBottomRightX, ui::kBottomButtonY,
                 ui::kListButtonW, ui::kListButtonH, [this] { confirm(); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Will) {
      // The locks follow the record as it stands each time the step is entered.
      if (strip_) strip_->refreshLocks(readProgress(services.storage));
      return;
    }
    setListening(true);
  }

  void hide(Phase phase) override {
    if (phase != Phase::Will) return;
    setListening(false);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  // The panel is centred in the space below the header and reaches 110 units beyond the column at
  // top and bottom: a span of 400 gives a panel 620 high.
  void buildColumn(const std::vector<std::string>& options, const SessionKey<std::string>& variable) {
    const float span = ui::RadioColumn::span(options.size());
    const float middle = ui::kHeaderHeight + (ui::kHeight - ui::kHeaderHeight) / 2;
    newRoundedRect(&view(), ui::kWidth / 2, middle, kPanelWidth, span + 2 * kPanelMargin, 50, ui::kPanelGreen);
    column_ = std::make_unique<ui::RadioColumn>(&view(), services, options, ui::kWidth / 2, middle - span / 2);
    column_->choose(services.session.get(variable));
  }

  void buildStrip(ui::StripKind kind, const SessionKey<std::string>& variable) {
    strip_ = std::make_unique<ui::EntryStrip>(&view(), services, kind);
    strip_->onLockedTap = [this](SceneName notice) { services.scenes.showOverlay(notice); };
    if (kind == ui::StripKind::Ball && copy_.soundOnEveryBallTap)
      strip_->onAnyTap = [this] { ui::playSelectionSound(services); };
    strip_->selectValue(services.session.get(variable));
  }

  // A step builds just one of the three controls and the other pointers stay null, hence the
  // checks.
  void setListening(bool on) {
    buttons_.setListening(on);
    if (column_) column_->setListening(on);
    if (strip_) strip_->setListening(on);
    if (teams_) teams_->setListening(on);
  }

  // The chosen value, a concrete entry drawn for "random"; empty when nothing is selected.
  std::string chosenValue() {
    if (column_) return column_->chosen();
    if (strip_) {
      if (strip_->selected() < 0) return {};
      const std::string value = strip_->selectedValue();
      if (value != kRandomChoice) return value;
      // The draw keeps to the entries open when the step was entered.
      const Json progress = readProgress(services.storage);
      return step_ == Step::Venue ? randomVenue(progress) : randomBall(progress);
    }
    if (!teams_ || teams_->selected() < 0) return {};
    int row = teams_->selected();
    // Row 0 stands for a random team. The draw starts at 1, so it cannot land on row 0 again, and
    // the document receives a real team.
    if (row == 0) row = rng().integer(1, static_cast<int>(kTeams.size()));
    return teams_->team(row);
  }

  // A random choice is drawn afresh on each press, so trying again after a failed write may store
  // a different entry.
  void confirm() {
    ui::playButtonSound(services);
    const std::string value = chosenValue();
    // Nothing chosen yet: nothing happens but the sound.
    if (value.empty()) return;
    // A choice that could not be stored goes no further: the step stays for another try.
    if (!writeNewCompetitionChoice(services.storage, copy_.document, kNewCompetitionKeys[size_t(step_)], value)) {
      services.scenes.showOverlay(scene::notSaved);
      return;
    }
    const int i = static_cast<int>(step_);
    // The team step has no successor in steps: index 5 would be out of range, so it leads to the
    // creation scene. The venue step, index 2, leads to steps[3], the ball.
    const SceneName next = step_ == Step::Team ? copy_.creation : copy_.steps[size_t(i + 1)];
    ui::leadTo(services, next, [this](bool on) { setListening(on); });
  }

  void back() {
    ui::playButtonSound(services);
    const int i = static_cast<int>(step_);
    // The first step has no predecessor, and i - 1 would turn into a huge index, so it leads to
    // the hub instead.
    const SceneName previous = step_ == Step::Mode ? copy_.hub : copy_.steps[size_t(i - 1)];
    ui::leadTo(services, previous, [this](bool on) { setListening(on); });
  }

  // A reference, not a copy: the WizardCopy must outlive the scene. The two defined above last for
  // the whole program.
  const WizardCopy& copy_;
  Step step_;
  std::unique_ptr<ui::RadioColumn> column_;
  std::unique_ptr<ui::EntryStrip> strip_;
  std::unique_ptr<ui::TeamList> teams_;
  ui::ButtonSet buttons_;
};

}  // namespace

void addWizard(SceneManager& scenes, const WizardCopy& copy) {
  for (size_t i = 0; i < copy.steps.size(); ++i) {
    const Step step = static_cast<Step>(i);
    // The factory may run long after this loop has ended, so it takes step by value. It holds copy
    // by reference, which rules out passing a temporary to addWizard.
    scenes.add(copy.steps[i], [&copy, step](Services& s) -> std::unique_ptr<Scene> {
      return std::make_unique<WizardStep>(s, copy, step);
    });
  }
}

void discardWizard(SceneManager& scenes, const WizardCopy& copy) {
  // Removes by scene name, so it must be given the same copy that was registered. The factories
  // added by addWizard are not touched here.
  for (SceneName step : copy.steps) scenes.removeScene(step);
}

}  // namespace kv
