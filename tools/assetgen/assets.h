#pragma once
// The generators of every image and sound, run as independent jobs. Each job names the
// resource paths it makes and hands each picture or sound to an output that keeps it: files
// beside the desktop build (main.cpp), or memory in the browser's copy of the generator
// (web.cpp), which makes on the phone what the page would otherwise have to download.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "synth.h"

namespace kv::assetgen {

// Where a job's pictures and sounds go, by resource path ("Images/...", "Audio/...").
class Output {
public:
  virtual ~Output() = default;
  // A picture with its alpha.
  virtual bool png(const std::string& path, const Canvas& picture) = 0;
  // A picture flattened onto black (it has no alpha), compressed with loss.
  virtual bool jpeg(const std::string& path, const Canvas& picture, int quality = 92) = 0;
  // A mono sound at kSampleRate; a file keeps it as MP3 at this bit rate.
  virtual bool sound(const std::string& path, const Samples& samples, int kbps) = 0;
};

struct Job {
  std::string name;
  std::vector<std::string> outputs;  // the resource paths it makes, each exactly once
  std::function<bool(Output&)> run;  // false when one could not be kept
};

// A job that makes one picture and keeps it with its alpha at the one path it names.
Job pngJob(const char* name, const char* path, Canvas (*make)());

// Jobs of the first list run in parallel; the second list runs after, and goes faster with
// their results (it would make them itself otherwise).
void addVenueJobs(std::vector<Job>& first, std::vector<Job>& second);
void addBallJobs(std::vector<Job>& jobs);
void addWidgetJobs(std::vector<Job>& jobs);
void addBracketJobs(std::vector<Job>& jobs);
void addPictureJobs(std::vector<Job>& jobs);
void addBackdropJobs(std::vector<Job>& jobs);
void addSoundJobs(std::vector<Job>& jobs);
// Every job of the game's resources, the slowest first; the second list after the first.
void addGameJobs(std::vector<Job>& first, std::vector<Job>& second);
// The web page's icons and favicon ("Web/..."), made on the desktop for the site.
void addIconJobs(std::vector<Job>& jobs);
// The "old" ball, the classic football, on a transparent square of this many pixels.
Canvas classicBall(int pixels);

}  // namespace kv::assetgen
