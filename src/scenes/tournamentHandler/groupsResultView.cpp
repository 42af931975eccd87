// The group results view: the round just applied, one block per group.
#include "competition/tournamentDocuments.h"
#include "competition/tournamentSteps.h"
#include "scenes/competition/resultsList.h"
#include "scenes/competition/passThrough.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv {
namespace {

class GroupsResultView : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Matches result");
    std::vector<ui::ResultBlock> blocks;
    if (auto groups = readGroups(services.storage))
      if (auto round = readGroupRound(services.storage, *groups))
        for (int x = 0; x < kGroupCount; ++x) {
          ui::ResultBlock block{std::string("Group ") + kGroupLetters[size_t(x)], {}};
          for (const MatchOutcome& m : (*round)[size_t(x)])
            block.lines.push_back(ui::resultLine(m.first, m.firstGoals, m.secondGoals, m.second));
          blocks.push_back(block);
        }
    list_ = std::make_unique<ui::ResultsList>(&view(), services, blocks, ui::ResultsListLook{});
    buttons_.add(&view(), "Continue", ui::kWidth / 2, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      setListening(false);
      ui::leaveAndDiscard(services, *this, "tournamentHandler.groupsView");
    });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) setListening(true);
  }
  void hide(Phase phase) override {
    if (phase == Phase::Will) setListening(false);
  }
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  void setListening(bool on) {
    buttons_.setListening(on);
    list_->setListening(on);
  }

  std::unique_ptr<ui::ResultsList> list_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeGroupsResultView(Services& s) { return std::make_unique<GroupsResultView>(s); }

}  // namespace kv
