/*
 * Designs filters and shapes, mixes and reverberates mono sample buffers. The three filter
 * factories share one helper and the same denominator, differing only in the numerator, and the
 * Biquad constructor divides all of it by a0. mixLooped and loopedReverb treat a buffer as a
 * circle and suit loops, while mixInto drops what falls outside and fadeEdges silences both ends,
 * which suits one-shot sounds.
 */
#include "synth.h"

#include <algorithm>

namespace kv::assetgen {

namespace {

struct Coefficients {
  float w, cw, alpha;
};
Coefficients coefficients(float hz, float q) {
  const float w = 2 * kPi * hz / kSampleRate;
  return {w, std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

Biquad Biquad::lowPass(float hz, float q) {
  const auto c = coefficients(hz, q);
  // For a constant input the numerator and the denominator both sum to 2 - 2 * cw, so the lowest
  // frequencies pass at gain 1.
  return {(1 - c.cw) / 2, 1 - c.cw, (1 - c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha};
}
Biquad Biquad::highPass(float hz, float q) {
  const auto c = coefficients(hz, q);
  return {(1 + c.cw) / 2, -(1 + c.cw), (1 + c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha};
}
Biquad Biquad::bandPass(float hz, float q) {
  const auto c = coefficients(hz, q);
  return {c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cw, 1 - c.alpha};
}

float Adsr::at(float t, float held) const {
  auto level = [&](float u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < 0) return 0;
  if (t < held) return level(t);
  const float r = (t - held) / release;
  // Release starts from the level reached at `held`, even in mid-attack: with attack 0.1 and held
  // 0.05 that is 0.5, and halfway through the release 0.5 * 0.5 * 0.5 = 0.125 is left.
  return r >= 1 ? 0 : level(held) * (1 - r) * (1 - r);
}

Samples whiteNoise(int count, std::uint64_t seed) {
  Rng rng(seed);
  Samples s(count);
  for (float& v : s) v = rng.signedUnit();
  return s;
}

void scale(Samples& s, float gain) {
  for (float& v : s) v *= gain;
}

float peakOf(const Samples& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

void normalize(Samples& s, float peak) {
  const float p = peakOf(s);
  if (p > 0) scale(s, peak / p);
}

void mixLooped(Samples& target, const Samples& source, long offset, float gain) {
  const long n = static_cast<long>(target.size());
  // The remainder of a negative number is not positive in C++, hence the second wrap: with n =
  // 100, position -3 gives -3, then 97.
  for (size_t i = 0; i < source.size(); ++i) target[((offset + static_cast<long>(i)) % n + n) % n] += source[i] * gain;
}

void mixInto(Samples& target, const Samples& source, long offset, float gain) {
  for (size_t i = 0; i < source.size(); ++i) {
    const long at = offset + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(target.size())) target[at] += source[i] * gain;
  }
}

void fadeEdges(Samples& s, float inSeconds, float outSeconds) {
  const int in = std::min<int>(samplesFor(inSeconds), static_cast<int>(s.size()));
  const int out = std::min<int>(samplesFor(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

Samples loopedReverb(const Samples& dry, float wet) {
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float feedback, damp, low = 0;
    float process(float x) {
      const float y = line[at];
      // A one-pole low-pass in the feedback path makes high frequencies die away sooner than low
      // ones.
      low = y * (1 - damp) + low * damp;
      line[at] = x + low * feedback;
      at = (at + 1) % line.size();
      return y;
    }
  };
  struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float process(float x) {
      const float y = line[at];
      line[at] = x + y * 0.5f;
      at = (at + 1) % line.size();
      return y - x;
    }
  };
  std::vector<Comb> combs;
  for (int length : {1557, 1617, 1491, 1422, 1277, 1356})
    combs.push_back({std::vector<float>(length, 0.0f), 0, 0.8f, 0.25f});
  std::vector<AllPass> passes;
  for (int length : {556, 441, 341}) passes.push_back({std::vector<float>(length, 0.0f)});
  Samples out(dry.size());
  // The delay lines keep their contents between passes, so the second starts with the tail of the
  // loop's end and overwrites the first pass's output.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < dry.size(); ++i) {
      float y = 0;
      for (auto& c : combs) y += c.process(dry[i]);
      y /= static_cast<float>(combs.size());
      for (auto& a : passes) y = a.process(y);
      out[i] = dry[i] + y * wet;
    }
  return out;
}

}  // namespace kv::assetgen
