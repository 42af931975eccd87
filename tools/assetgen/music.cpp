#include "music.h"

#include <array>

namespace kv::assetgen {

namespace {

constexpr float kBeatsPerMinute = 100;
constexpr float kBeat = 60 / kBeatsPerMinute;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

struct Chord {
  int root;                  // bass note (MIDI)
  std::array<int, 3> tones;  // pad voicing (MIDI)
};

// C major: I V vi IV I V IV V, then vi IV I V vi IV ii V, which leads back to the start.
constexpr Chord kC{36, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}},
    kDm{38, {57, 62, 65}};
constexpr std::array<Chord, kBars> kProgression = {kC, kG, kAm, kF, kC, kG, kF, kG, kAm, kF, kC, kG, kAm, kF, kDm, kG};

struct Note {
  int pitch;  // MIDI, 0 for a rest
  float beats;
};

// The tune, bar after bar; every bar adds up to four beats.
constexpr Note kMelody[] = {
    {76, 1},    {79, 1},    {76, 1},    {74, 0.5f}, {72, 0.5f},  // C
    {74, 3},    {71, 1},                                         // G
    {72, 1},    {76, 1},    {81, 1},    {79, 1},                 // Am
    {77, 2},    {76, 1},    {72, 1},                             // F
    {76, 1},    {79, 1},    {81, 1},    {79, 0.5f}, {76, 0.5f},  // C
    {74, 2},    {67, 1},    {71, 1},                             // G
    {69, 1},    {72, 1},    {77, 1},    {76, 0.5f}, {74, 0.5f},  // F
    {74, 2},    {0, 2},                                          // G
    {69, 1.5f}, {72, 0.5f}, {76, 2},                             // Am
    {77, 1},    {76, 1},    {74, 1},    {72, 1},                 // F
    {76, 3},    {79, 1},                                         // C
    {74, 2},    {0, 1},     {71, 1},                             // G
    {72, 1},    {76, 1},    {81, 1.5f}, {79, 0.5f},              // Am
    {81, 1},    {79, 1},    {77, 1},    {76, 1},                 // F
    {77, 1},    {76, 1},    {74, 1},    {69, 1},                 // Dm
    {71, 2},    {74, 1},    {67, 1},                             // G
};

long sampleAt(float beats) { return std::lround(beats * kBeat * kSampleRate); }

// A soft flute-like lead: a few harmonics, delayed vibrato, gentle attack.
Samples lead(int pitch, float held) {
  const Adsr env{0.05f, 0.2f, 0.75f, 0.18f};
  Samples s(samplesFor(env.length(held)));
  const float hz = midiToHz(static_cast<float>(pitch));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float vibrato = 1 + 0.004f * smoothstep(0.15f, 0.45f, t) * std::sin(2 * kPi * 5.2f * t);
    phase += hz * vibrato / kSampleRate;
    phase -= std::floor(phase);
    const float tone =
        sineWave(phase) + 0.22f * sineWave(std::fmod(phase * 2, 1.0f)) + 0.08f * sineWave(std::fmod(phase * 3, 1.0f));
    s[i] = tone * env.at(t, held);
  }
  return s;
}

// A warm pad: two detuned saws per tone through a low-pass.
Samples pad(const std::array<int, 3>& tones, float held) {
  const Adsr env{0.35f, 0.4f, 0.8f, 0.6f};
  Samples s(samplesFor(env.length(held)), 0.0f);
  for (int tone : tones)
    for (float detune : {-0.08f, 0.08f}) {
      const float hz = midiToHz(tone + detune), step = hz / kSampleRate;
      float phase = (tone % 7) / 7.0f;
      for (float& v : s) {
        phase += step;
        phase -= std::floor(phase);
        v += sawWave(phase, step);
      }
    }
  Biquad low = Biquad::lowPass(1100, 0.6f);
  for (size_t i = 0; i < s.size(); ++i) s[i] = low.process(s[i]) * env.at(static_cast<float>(i) / kSampleRate, held);
  return s;
}

// A round plucked bass: triangle plus sine an octave down, decaying.
Samples bass(int pitch, float held) {
  const Adsr env{0.008f, 0.25f, 0.55f, 0.12f};
  Samples s(samplesFor(env.length(held)));
  const float hz = midiToHz(static_cast<float>(pitch));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float p = std::fmod(hz * t, 1.0f);
    s[i] = (0.7f * triangleWave(p) + 0.5f * sineWave(std::fmod(hz * 0.5f * t, 1.0f))) * env.at(t, held);
  }
  Biquad::lowPass(700).run(s);
  return s;
}

// A bell-like pluck for the arpeggio.
Samples pluck(int pitch) {
  Samples s(samplesFor(0.5f));
  const float hz = midiToHz(static_cast<float>(pitch));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float env = smoothstep(0, 0.004f, t) * std::exp(-t / 0.14f);
    s[i] = env * (triangleWave(std::fmod(hz * t, 1.0f)) + 0.3f * sineWave(std::fmod(hz * 2 * t, 1.0f)));
  }
  return s;
}

Samples kick() {
  Samples s(samplesFor(0.22f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    phase += (45 + 70 * std::exp(-t / 0.03f)) / kSampleRate;
    s[i] = sineWave(std::fmod(phase, 1.0f)) * std::exp(-t / 0.07f) * smoothstep(0, 0.002f, t);
  }
  return s;
}

Samples noiseHit(float length, float decay, Biquad filter, std::uint64_t seed) {
  Samples s = whiteNoise(samplesFor(length), seed);
  filter.run(s);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-static_cast<float>(i) / kSampleRate / decay);
  fadeEdges(s, 0.001f, 0.01f);
  return s;
}

}  // namespace

Samples menuTune() {
  const long loop = sampleAt(kBars * kBeatsPerBar);
  Samples pads(loop, 0.0f), basses(loop, 0.0f), arps(loop, 0.0f), leads(loop, 0.0f), drums(loop, 0.0f);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kProgression[bar];
    const float start = static_cast<float>(bar * kBeatsPerBar);
    mixLooped(pads, pad(c.tones, kBeatsPerBar * kBeat - 0.1f), sampleAt(start));
    // Bass: root, root on the "and" of two, fifth on three, root leading on four.
    const Note line[] = {{c.root, 1.5f}, {c.root, 0.5f}, {c.root + 7, 1}, {c.root + 12, 0.5f}, {c.root, 0.5f}};
    float beat = start;
    for (const Note& n : line) {
      mixLooped(basses, bass(n.pitch, n.beats * kBeat * 0.85f), sampleAt(beat));
      beat += n.beats;
    }
    // Arpeggio an octave above the pad, in eighths.
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e)
      mixLooped(arps, pluck(c.tones[order[e]] + 12), sampleAt(start + e * 0.5f), e % 2 == 0 ? 1.0f : 0.7f);
    // Drums: kick on one and three, soft snare on two and four, shaker on the eighths.
    static const Samples kickSound = kick();
    static const Samples snare = noiseHit(0.2f, 0.045f, Biquad::bandPass(1800, 0.8f), 7);
    static const Samples shaker = noiseHit(0.06f, 0.012f, Biquad::highPass(7000), 8);
    mixLooped(drums, kickSound, sampleAt(start), 1);
    mixLooped(drums, kickSound, sampleAt(start + 2), 0.8f);
    mixLooped(drums, snare, sampleAt(start + 1), 0.35f);
    mixLooped(drums, snare, sampleAt(start + 3), 0.35f);
    for (int e = 0; e < 8; ++e) mixLooped(drums, shaker, sampleAt(start + e * 0.5f), e % 2 ? 0.22f : 0.12f);
  }
  float beat = 0;
  for (const Note& n : kMelody) {
    if (n.pitch != 0) mixLooped(leads, lead(n.pitch, n.beats * kBeat * 0.92f), sampleAt(beat));
    beat += n.beats;
  }

  normalize(pads, 1);
  normalize(basses, 1);
  normalize(arps, 1);
  normalize(leads, 1);
  normalize(drums, 1);
  // An echo on the arpeggio, a dotted eighth later, wrapped like everything else.
  Samples echo(loop, 0.0f);
  mixLooped(echo, arps, sampleAt(0.75f), 0.35f);
  mixLooped(echo, arps, sampleAt(1.5f), 0.12f);
  Samples mix(loop, 0.0f);
  for (long i = 0; i < loop; ++i)
    mix[i] = 0.3f * pads[i] + 0.42f * basses[i] + 0.16f * (arps[i] + echo[i]) + 0.5f * leads[i] + 0.3f * drums[i];
  Samples wet = loopedReverb(mix, 0.35f);
  for (float& v : wet) v = std::tanh(v * 1.2f);
  normalize(wet, 0.85f);
  return wet;
}

}  // namespace kv::assetgen
