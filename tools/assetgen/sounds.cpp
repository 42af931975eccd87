// The match and interface sounds, synthesized from oscillators, noise and filters.

#include <algorithm>

#include "assets.h"
#include "music.h"

namespace kv::assetgen {

namespace {

float seconds(int sample) { return static_cast<float>(sample) / kSampleRate; }

// A referee's pea whistle: a bright tone trilled by the pea rattling in the chamber.
Samples whistle() {
  constexpr float length = 0.8f, pitch = 2900, trill = 31;
  Samples s(samplesFor(length));
  Samples breath = whiteNoise(static_cast<int>(s.size()), 1);
  Biquad::bandPass(pitch, 4).run(breath);
  Rng rng(2);
  float phase = 0, wobble = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    // A random walk pulled back by 0.2% per sample, so the trill is irregular but its phase does
    // not drift away without limit.
    wobble += (rng.signedUnit() * 0.02f - wobble * 0.002f);
    const float rattle = std::sin(2 * kPi * trill * t + wobble);
    // The rattle bends the pitch by 3.5%, about 100 Hz either way, on top of a 2% rise in the
    // first 0.1 s.
    const float hz = pitch * (1 + 0.035f * rattle) * (1 + 0.02f * smoothstep(0, 0.1f, t));
    // Phase counts cycles and is summed per sample because the frequency changes; computing it as
    // hz * t would bend the pitch wrongly. Wrapping keeps the float precise.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    const float tone = sineWave(phase) + 0.18f * sineWave(std::fmod(phase * 2, 1.0f));
    const float level = smoothstep(0, 0.03f, t) * (1 - smoothstep(length - 0.12f, length, t));
    // The same rattle moves the tone's loudness between 0.44 and 1, so pitch and volume peak
    // together.
    s[i] = level * (tone * (0.72f + 0.28f * rattle) + breath[i] * 0.6f);
  }
  normalize(s, 0.85f);
  return s;
}

// Many voices far away: filtered noise shaped by the rhythm of talk, as a seamless loop.
Samples crowdLoop(float length, std::uint64_t seed, float brightness) {
  const int n = samplesFor(length);
  // The two noise layers and the waves below use seed, seed + 1 and seed + 2, which gives them
  // separate random streams.
  Samples low = whiteNoise(n, seed), voices = whiteNoise(n, seed + 1);
  // The filters here run looped, since a filter starting from silence would leave a jump at the
  // seam.
  Biquad::lowPass(500 * brightness).runLooped(low);
  Biquad::highPass(120).runLooped(low);
  Biquad::bandPass(900 * brightness, 0.8f).runLooped(voices);
  Biquad::lowPass(2500 * brightness).runLooped(voices);
  // Swells and chatter: sums of sines with whole numbers of cycles per loop.
  Rng rng(seed + 2);
  // Cycles are counted per loop, not per second, and phase is a fraction of a turn.
  struct Wave {
    float cycles, phase, weight;
  };
  std::vector<Wave> swell, chatter;
  for (int i = 0; i < 4; ++i) swell.push_back({static_cast<float>(1 + rng.below(4)), rng.unit(), rng.range(0.5f, 1)});
  // Rates of 2.5 to 7 per second, rounded to whole cycles: 3.3 per second over 8 s is 26.4 and
  // becomes 26.
  for (int i = 0; i < 24; ++i)
    chatter.push_back({std::round(length * rng.range(2.5f, 7)), rng.unit(), rng.range(0.3f, 1)});
  Samples s(n);
  for (int i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / n;
    float sw = 0, ch = 0;
    for (const auto& w : swell) sw += w.weight * std::sin(2 * kPi * (w.cycles * u + w.phase));
    for (const auto& w : chatter) ch += w.weight * std::sin(2 * kPi * (w.cycles * u + w.phase));
    // Four weights of at most 1 keep this between 0.48 and 1.12, so a swell does not mute the
    // crowd.
    const float swellLevel = 0.8f + 0.08f * sw;
    const float chatterLevel = 0.55f + 0.06f * ch;
    s[i] = swellLevel * (low[i] * 0.9f + voices[i] * chatterLevel * 0.7f);
  }
  return s;
}

Samples crowd() {
  Samples s = crowdLoop(8, 10, 1);
  // No fade at the edges here, as it would put a dip into the loop.
  normalize(s, 0.5f);
  return s;
}

// Voices singing one vowel together: detuned saws through two formant filters.
Samples chorus(float length, int voices, float lowHz, float highHz, float formant1, float formant2, float glide,
               std::uint64_t seed) {
  const int n = samplesFor(length);
  Samples sum(n, 0.0f);
  Rng rng(seed);
  for (int v = 0; v < voices; ++v) {
    // Own pitch, vibrato and entry time per voice keep the group from sounding like a single
    // singer.
    const float base = rng.range(lowHz, highHz), vibratoHz = rng.range(4, 7), start = rng.range(0, 0.25f);
    Samples voice(n, 0.0f);
    float phase = rng.unit();
    for (int i = samplesFor(start); i < n; ++i) {
      const float t = seconds(i);
      // Glide is the relative pitch change over the whole length: 0.08 ends 8% higher, -0.06 ends
      // 6% lower. The vibrato adds 1.2% either way.
      const float hz = base * (1 + glide * smoothstep(0, length, t)) * (1 + 0.012f * std::sin(2 * kPi * vibratoHz * t));
      const float step = hz / kSampleRate;
      phase += step;
      phase -= std::floor(phase);
      voice[i] = sawWave(phase, step) * smoothstep(start, start + 0.15f, t);
    }
    // The filters work in place, so each formant needs its own copy of the voice.
    Samples a = voice, b = voice;
    Biquad::bandPass(formant1 * rng.range(0.9f, 1.1f), 5).run(a);
    Biquad::bandPass(formant2 * rng.range(0.9f, 1.1f), 6).run(b);
    for (int i = 0; i < n; ++i) sum[i] += a[i] + 0.5f * b[i];
  }
  // The sum is left unscaled and grows with the number of voices, so callers normalize it before
  // mixing.
  return sum;
}

// The crowd erupting at a goal: a quick swell of cheering that dies down.
Samples goal() {
  constexpr float length = 2.5f;
  Samples roar = crowdLoop(length, 20, 1.8f);
  // Must have the same length as the roar, because the mixing loop indexes both with one counter.
  Samples ah = chorus(length, 24, 220, 420, 750, 1150, 0.08f, 21);
  // Levelling both layers first makes the mixing weights 0.8 and 0.5 independent of how loud the
  // layers came out.
  normalize(roar, 1);
  normalize(ah, 1);
  Samples s(roar.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    // Falls to 0.45 at the end, not to silence; fadeEdges takes care of the last 0.35 s.
    const float level = smoothstep(0, 0.35f, t) * (1 - 0.55f * smoothstep(0.9f, length, t));
    s[i] = level * (roar[i] * 0.8f + ah[i] * 0.5f);
  }
  fadeEdges(s, 0.005f, 0.35f);
  normalize(s, 0.85f);
  return s;
}

Samples booing() {
  constexpr float length = 2;
  // Compared with the cheer, the voices are lower, slide down and have lower formants, which turns
  // the vowel dark.
  Samples oo = chorus(length, 20, 95, 170, 320, 800, -0.06f, 31);
  Samples murmur = crowdLoop(length, 32, 0.7f);
  normalize(oo, 1);
  normalize(murmur, 1);
  Samples s(oo.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    const float level = smoothstep(0, 0.3f, t) * (1 - smoothstep(1.3f, length, t));
    s[i] = level * (oo[i] * 0.8f + murmur[i] * 0.3f);
  }
  Biquad::lowPass(1400).run(s);
  // Comes after the filter, which would otherwise reshape the faded edges.
  fadeEdges(s, 0.005f, 0.05f);
  normalize(s, 0.8f);
  return s;
}

// A short thump of bodies colliding.
Samples hit() {
  constexpr float length = 0.12f;
  Samples s(samplesFor(length));
  Samples click = whiteNoise(static_cast<int>(s.size()), 40);
  Biquad::bandPass(2500, 1).run(click);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    // The pitch drops from 165 Hz at the start to about 95 Hz after 20 ms, then settles towards 55
    // Hz.
    const float hz = 55 + 110 * std::exp(-t / 0.02f);
    phase += hz / kSampleRate;
    // The click decays in 4 ms against the tone's 35 ms, so it marks just the impact. The phase
    // adds up to under nine cycles and needs no wrapping in between.
    s[i] = sineWave(std::fmod(phase, 1.0f)) * std::exp(-t / 0.035f) + click[i] * std::exp(-t / 0.004f) * 0.8f;
  }
  fadeEdges(s, 0.001f, 0.01f);
  normalize(s, 0.9f);
  return s;
}

// A crisp, short tick for buttons.
Samples button() {
  Samples s(samplesFor(0.06f));
  Samples tick = whiteNoise(static_cast<int>(s.size()), 50);
  Biquad::highPass(3000).run(tick);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    // With a fixed frequency the phase can come straight from the time.
    s[i] = sineWave(std::fmod(1400 * t, 1.0f)) * std::exp(-t / 0.012f) + tick[i] * std::exp(-t / 0.0025f) * 0.7f;
  }
  fadeEdges(s, 0.0005f, 0.01f);
  normalize(s, 0.7f);
  return s;
}

// A soft rising blip for choosing an entry.
Samples selection() {
  constexpr float length = 0.14f;
  Samples s(samplesFor(length));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = seconds(static_cast<int>(i));
    // Rises from 660 Hz to 990 Hz within 50 ms; using the curve as an exponent follows pitch as
    // the ear hears it.
    const float hz = 660 * std::pow(1.5f, smoothstep(0, 0.05f, t));
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    const float level = smoothstep(0, 0.006f, t) * std::exp(-t / 0.05f);
    s[i] = level * (sineWave(phase) + 0.2f * sineWave(std::fmod(phase * 2, 1.0f)));
  }
  fadeEdges(s, 0.001f, 0.02f);
  normalize(s, 0.6f);
  return s;
}

struct Sound {
  const char* path;
  Samples (*make)();
  int kbps;
};

const Sound kSounds[] = {
    {"Audio/Not_For_Nothing.mp3", menuTune, 128},
    {"Audio/crowd.mp3", crowd, 96},
    {"Audio/goal.mp3", goal, 96},
    {"Audio/booing.mp3", booing, 96},
    {"Audio/whistle.mp3", whistle, 128},
    {"Audio/hit.mp3", hit, 96},
    {"Audio/button.mp3", button, 96},
    {"Audio/selection.mp3", selection, 96},
};

}  // namespace

void addSoundJobs(std::vector<Job>& jobs) {
  // The job keeps a reference to the table entry, so the table must outlive the jobs, and the loop
  // variable must stay a reference. The sound is synthesized when the job runs, not here.
  for (const auto& s : kSounds)
    jobs.push_back({s.path, {s.path}, [&s](Output& out) { return out.sound(s.path, s.make(), s.kbps); }});
}

}  // namespace kv::assetgen
