// The progress record as three tables. Built afresh on every visit: "Back to menu"
// discards it, so it always shows the counts as stored when it opens. In the free row
// above "Back to menu", "Export" and "Import" of the whole save (competition/wholeSave.h).
#include "app/progress.h"
#include "app/startup.h"
#include "competition/competitionMatch.h"
#include "competition/wholeSave.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/backToMenuScreen.h"
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace kv {
namespace {

constexpr float kLineHeight = 4;
constexpr Color kLineColour{1, 1, 1, 0.25f};
constexpr float kBucketRowSpacing = 80;

// The first column holds the row's name, so count number c is drawn in column c + 1: wins, c = 1,
// stand at x 555.
constexpr std::array<float, 5> kQualityColumns = {140, 360, 555, 750, 945};
constexpr std::array<const char*, 5> kQualityHeadings = {"By difficult", "Total", "Wins", "Draws", "Losses"};
// Names of the counts in the stored record, in the order of the headings after the first;
// reordering one list alone would put numbers under the wrong heading.
constexpr std::array<const char*, 4> kBucketCounts = {"total", "wins", "draws", "losses"};

// The two kinds of tournament loss have a column each, under a shared "Losses" heading.
constexpr float kTournamentTotalX = 180, kTournamentWinsX = 420, kGroupX = 690, kKnockoutX = 910;
constexpr std::array<float, 4> kLeagueColumns = {135, 405, 675, 945};
constexpr std::array<const char*, 4> kLeagueHeadings = {"Wins", "Promotions", "Relegations", "Losses"};
constexpr std::array<const char*, 4> kLeagueCounts = {"wins", "promotions", "relegations", "losses"};

constexpr float kBackButtonY = 1730;
// The save's two buttons, side by side between the league's counts and "Back to menu", and
// the line that says how it went.
constexpr float kSaveRowY = 1520, kSaveButtonW = 320, kSaveButtonH = 96, kExportX = 300, kImportX = 780;
constexpr float kSaveStatusY = 1600;
constexpr int kSaveStatusSize = 30;
#ifdef __EMSCRIPTEN__
constexpr const char* kExportedFile = "/exported/save.json";  // among the page's own files
#endif

// The label on screen only, such as "1 star" or "3 stars"; the record is looked up by starBucket
// instead.
std::string bucketName(int stars) { return stars == 1 ? "1 star" : std::to_string(stars) + " stars"; }

class ProgressScreen : public ui::BackToMenuScreen {
public:
  using BackToMenuScreen::BackToMenuScreen;

  void create() override {
    ui::screenFrame(&view(), "Results data", ui::kDenseTint);
    Json record = readProgress(services.storage);
    float y = 185;

    // Matches by the opponent's effective quality, and their sums.
    for (size_t c = 0; c < kQualityHeadings.size(); ++c) cell(kQualityHeadings[c], kQualityColumns[c], y);
    y += 50;
    line(y);
    y += 55;
    std::array<int, 4> sums{};
    for (int stars = kMinStars; stars <= kMaxStars; ++stars, y += kBucketRowSpacing) {
      cell(bucketName(stars), kQualityColumns[0], y);
      for (size_t c = 0; c < kBucketCounts.size(); ++c) {
        int n = progressCount(record, starBucket(stars), kBucketCounts[c]);
        sums[c] += n;
        cell(std::to_string(n), kQualityColumns[c + 1], y);
      }
    }
    cell("total", kQualityColumns[0], y);
    for (size_t c = 0; c < sums.size(); ++c) cell(std::to_string(sums[c]), kQualityColumns[c + 1], y);

    // Tournaments.
    y += 60;
    line(y);
    y += 50;
    cell("Tournaments data", ui::kWidth / 2, y);
    y += 50;
    line(y);
    y += 55;
    cell("Total", kTournamentTotalX, y);
    cell("Wins", kTournamentWinsX, y);
    cell("Losses", (kGroupX + kKnockoutX) / 2, y);
    y += 65;
    cell("Group", kGroupX, y);
    cell("Knockout", kKnockoutX, y);
    y += 75;
    cell(count(record, "tournament", "total"), kTournamentTotalX, y);
    cell(count(record, "tournament", "wins"), kTournamentWinsX, y);
    cell(count(record, "tournament", "groupLosses"), kGroupX, y);
    cell(count(record, "tournament", "knockoutLosses"), kKnockoutX, y);

    // League seasons.
    y += 60;
    line(y);
    y += 50;
    cell("League data", ui::kWidth / 2, y);
    y += 50;
    line(y);
    y += 55;
    for (size_t c = 0; c < kLeagueHeadings.size(); ++c) cell(kLeagueHeadings[c], kLeagueColumns[c], y);
    y += 75;
    for (size_t c = 0; c < kLeagueCounts.size(); ++c)
      cell(count(record, "league", kLeagueCounts[c]), kLeagueColumns[c], y);

    addBackToMenu(ui::kWidth / 2, kBackButtonY, ui::kMenuButtonW, ui::kMenuButtonH, /*discardOnLeave=*/true);
    saveButtons_.add(&view(), "Export", kExportX, kSaveRowY, kSaveButtonW, kSaveButtonH, [this] { exportAll(); });
    saveButtons_.add(&view(), "Import", kImportX, kSaveRowY, kSaveButtonW, kSaveButtonH, [this] { importAsked(); });
    status_ = newText(&view(), "", ui::kWidth / 2, kSaveStatusY, kSaveStatusSize, Align::Center, ui::kWhite);
  }

  void show(Phase phase) override {
    BackToMenuScreen::show(phase);
    if (phase == Phase::Did) saveButtons_.setListening(true);
  }
  void hide(Phase phase) override {
    if (phase == Phase::Will) saveButtons_.setListening(false);
  }

  // The browser's file picker gave a file: it is imported if it is a whole save.
  void fileOpened(const std::string& path) override { importFrom(path); }

private:
  void exportAll() {
    ui::playButtonSound(services);
    const Json save = exportSave(services.storage);
    const std::string name = saveFileName(static_cast<long long>(std::time(nullptr)));
#ifdef __EMSCRIPTEN__
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(kExportedFile).parent_path(), ec);
    // Through stdio, not a file stream (which brings the locales into the browser's code).
    const std::string text = save.dump(-1) + "\n";
    std::FILE* out = std::fopen(kExportedFile, "wb");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool closed = out && std::fclose(out) == 0;
    // A full storage leaves a short file: the player is told, and nothing is downloaded.
    if (!written || !closed) {
      say("The save could not be prepared for downloading");
      return;
    }
    downloadFile(kExportedFile, name);
    say("Your save is downloaded as " + name);
#else
    const std::string file = std::string(kExportsFolder) + "/" + name;
    if (!services.storage.makeFolder(kExportsFolder) || !services.storage.writeDocument(file, save, -1))
      say("The save could not be written to " + services.storage.documentsDir() + "/" + kExportsFolder);
    else
      say("Saved to " + services.storage.documentsDir() + "/" + file);
#endif
  }

  void importAsked() {
    ui::playButtonSound(services);
#ifdef __EMSCRIPTEN__
    chooseFile();
#else
    const std::string newest = newestExport(services.storage);
    if (newest.empty())
      say("No save file in " + services.storage.documentsDir() + "/" + kExportsFolder);
    else
      importFrom(newest);
#endif
  }

  // The whole save replaced by the file's, or nothing changed; the game goes on with the
  // new documents from the main menu.
  void importFrom(const std::string& path) {
    std::string why;
    const auto documents = readSaveFile(path, why);
    if (!documents) {
      say("Not imported: " + why);
      return;
    }
    if (!importSave(services.storage, *documents)) {
      say("Not imported: the game could not save. Free some space and try again.");
      return;
    }
    readDocumentsAtStart(services.storage, services.session, services.audio);
    settleOwedCounts(services.storage);
    if (ui::leadTo(services, scene::mainMenu, [this](bool on) { saveButtons_.setListening(on); }))
      services.scenes.removeScene(name());
  }

  void say(const std::string& text) { status_->setText(text); }

  static std::string count(const Json& record, const char* member, const char* name) {
    return std::to_string(progressCount(record, member, name));
  }
  void cell(const std::string& text, float x, float y) { newText(&view(), text, x, y, 40, Align::Center, ui::kWhite); }
  void line(float y) { newRect(&view(), ui::kWidth / 2, y, ui::kWidth, kLineHeight, kLineColour); }

  ui::ButtonSet saveButtons_;
  Node* status_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeProgress(Services& s) { return std::make_unique<ProgressScreen>(s); }

}  // namespace kv
