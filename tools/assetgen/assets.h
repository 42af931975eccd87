#pragma once
// The generators of every image and sound, run as independent jobs by main.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::assetgen {

// Where the files go: paths are relative to the output root, "Images/..." or "Audio/...".
class Output {
public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
  std::string operator()(std::string_view relative) const { return (root_ / relative).string(); }
  const std::filesystem::path& root() const { return root_; }

private:
  std::filesystem::path root_;
};

struct Job {
  std::string name;
  std::function<bool(const Output&)> run;  // false when a file could not be written
};

// Folders the jobs write into, created before any job runs.
inline const std::vector<std::string> kOutputFolders = {"Images", "Images/Fields", "Images/FieldsSample",
                                                        "Images/Balls", "Audio"};

// Jobs of the first list run in parallel; the second list runs after, and may use their results.
void addVenueJobs(std::vector<Job>& first, std::vector<Job>& second);
void addBallJobs(std::vector<Job>& jobs);
void addWidgetJobs(std::vector<Job>& jobs);
void addBracketJobs(std::vector<Job>& jobs);
void addPictureJobs(std::vector<Job>& jobs);
void addBackdropJobs(std::vector<Job>& jobs);
void addSoundJobs(std::vector<Job>& jobs);

}  // namespace kv::assetgen
