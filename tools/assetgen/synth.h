#pragma once
// A small synthesizer: oscillators, noise, filters and envelopes over mono float samples.

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry.h"
#include "noise.h"

namespace kv::assetgen {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

inline int samplesFor(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// Band-limited sawtooth by PolyBLEP; `phase` in cycles 0..1, `step` = frequency / sample rate.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
inline float sawWave(float phase, float step) { return 2 * phase - 1 - polyBlep(phase, step); }
inline float triangleWave(float phase) { return 1 - 4 * std::abs(phase - 0.5f); }
inline float sineWave(float phase) { return std::sin(2 * kPi * phase); }

inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// RBJ biquad; one instance keeps its own state.
class Biquad {
public:
  static Biquad lowPass(float hz, float q = 0.7071f);
  static Biquad highPass(float hz, float q = 0.7071f);
  static Biquad bandPass(float hz, float q);
  float process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }
  void run(Samples& s) {
    for (float& v : s) v = process(v);
  }
  // Filters a loop as if it had always been playing, so its end flows into its start.
  void runLooped(Samples& s) {
    for (float v : s) process(v);
    run(s);
  }

private:
  Biquad(float b0, float b1, float b2, float a0, float a1, float a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  float b0_, b1_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack-decay-sustain-release level at time t of a note held for `held` seconds.
struct Adsr {
  float attack, decay, sustain, release;
  float at(float t, float held) const;
  float length(float held) const { return held + release; }
};

Samples whiteNoise(int count, std::uint64_t seed);
void scale(Samples& s, float gain);
void normalize(Samples& s, float peak);
// Adds `source` into `target` from `offset` on; samples past the end wrap round to the start.
void mixLooped(Samples& target, const Samples& source, long offset, float gain = 1);
void mixInto(Samples& target, const Samples& source, long offset, float gain = 1);
// Linear fades at the ends, to keep one-shot sounds free of clicks.
void fadeEdges(Samples& s, float inSeconds, float outSeconds);
// A small room: parallel combs and serial all-passes, run over a loop twice so the tail wraps.
Samples loopedReverb(const Samples& dry, float wet);
float peakOf(const Samples& s);

}  // namespace kv::assetgen
