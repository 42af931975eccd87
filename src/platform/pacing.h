#pragma once
// When the window's frames are shown, and the game clock each frame reads. The clock moves
// in whole display periods counted from the first frame, so at 60 Hz every shown frame is
// exactly 1/60 s after the one before and the physics steps exactly once for it; at other
// rates the drawn bodies are interpolated between steps. Where presenting waits for the
// display (vsync honoured) the present itself paces the loop; where it does not, the loop
// sleeps until each frame's absolute deadline. Which of the two holds is learnt from the
// first presents. Plain arithmetic over times in milliseconds, so it is tested without a window.
#include <array>

namespace kv {

class FramePacer {
public:
  // periodMs: one display refresh (1000/60 when the display does not say).
  explicit FramePacer(double periodMs = 1000.0 / 60.0) : period_(periodMs) {}

  double period() const { return period_; }
  // Starts counting periods at this real time.
  void start(double nowMs);
  // A new frame begins at real time now: returns its game clock reading, the time at which
  // it will be shown. A frame that begins after its deadline has passed skips to the next
  // period that is still ahead (the game clock moves on with real time).
  double beginFrame(double nowMs);
  // The real time at which the current frame should be shown.
  double deadline() const { return origin_ + static_cast<double>(index_) * period_; }
  // Whether the loop should sleep until the deadline before presenting (true unless the
  // display has been seen to pace presents).
  bool sleepsBeforePresent() const { return !displayPaces_; }
  // A present returned at real time now; presentedRightAway: the frame did not sleep first.
  void presented(double nowMs, bool presentedRightAway);
  // Still learning whether the display paces presents (the loop presents right away then).
  bool learning() const { return learnt_ < kLearnFrames; }
  bool displayPaces() const { return displayPaces_; }

  // Presents made right away, one after another, that decide it.
  static constexpr int kLearnFrames = 20;

private:
  double period_;
  double origin_ = 0;
  long index_ = 0;
  // Learning: intervals between presents made right away, one after another.
  int learnt_ = 0;
  double lastLearnt_ = -1;
  std::array<double, kLearnFrames> intervals_{};
  int early_ = 0;             // presents in a row that returned well before their deadline
  bool displayPaces_ = true;  // assumed while learning
};

// The game clock and the fixed 1/60 s physics steps it stands for. Each frame is shown at a
// display time; the game clock follows it, but never by more than kMaxStepsPerFrame steps
// in one frame. The time a late frame has beyond that (a stalled frame, a page the browser
// stopped drawing, a window that was minimised) is left out of the game altogether, so the
// match clock, every timer and the bodies move on by the same steps, and the world never
// sprints to catch up. Steps are counted, not summed, so hours of play never drift into a
// frame with two steps at 60 Hz.
class StepClock {
public:
  static constexpr double kStepMs = 1000.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 4;

  // A frame shown at display time shownMs (never earlier than the last): returns how many
  // steps the world takes for it (0 to kMaxStepsPerFrame).
  int advance(double shownMs);
  // The game clock: the shown time less every stretch left out.
  double now() const { return now_; }
  long steps() const { return steps_; }
  double leftOutMs() const { return leftOut_; }
  // Where the shown frame falls between the last two steps: 1 on a step's end (always at
  // 60 Hz), less at other display rates.
  double drawnFraction() const;

private:
  long steps_ = 0;
  double now_ = 0;
  double leftOut_ = 0;
};

}  // namespace kv
