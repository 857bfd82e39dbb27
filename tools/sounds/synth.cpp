#include "tools/sounds/synth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace tenring::sounds {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// Noise from a generator seeded by the sound's name, so each sound has its
// own, repeatable noise.
class Noise {
 public:
  explicit Noise(std::string_view seedText) {
    uint32_t h = 2166136261u;
    for (unsigned char c : seedText) h = (h ^ c) * 16777619u;
    state_ = h ? h : 1u;
  }
  // Uniform in [-1, 1].
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.f;
  }

 private:
  uint32_t state_;
};

// A one-pole low-pass filter; high() gives the matching high-pass.
class OnePole {
 public:
  explicit OnePole(float cutoffHz) { setCutoff(cutoffHz); }
  void setCutoff(float cutoffHz) { a_ = 1.f - std::exp(-kTwoPi * cutoffHz / kRate); }
  float low(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }
  float high(float x) { return x - low(x); }

 private:
  float a_ = 1, y_ = 0;
};

using Buffer = std::vector<float>;

Buffer silence(float seconds) {
  return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.f);
}

float midiHz(float note) {
  return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

enum class Wave { Sine, Triangle, Square, Saw };

float wave(Wave w, float phase) {  // phase in cycles, [0, 1)
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.f * std::abs(phase - 0.5f) - 1.f;
    case Wave::Square: return phase < 0.5f ? 1.f : -1.f;
    case Wave::Saw: return 2.f * phase - 1.f;
  }
  return 0;
}

// A tone whose pitch glides exponentially from `fromHz` to `toHz`, shaped by
// an attack and an exponential decay (`decay` seconds to fall to 1/e),
// added into `out` at `start` seconds. Samples beyond the end wrap to the
// start when `wrap` (loops), else are dropped.
struct Tone {
  float start = 0, length = 0.2f;
  float fromHz = 440, toHz = 440;
  float gain = 1;
  float attack = 0.004f, decay = 0.1f;
  Wave shape = Wave::Sine;
  float lowPassHz = 0;  // 0: no filter
};

void addTone(Buffer& out, const Tone& t, bool wrap = false) {
  const size_t n = static_cast<size_t>(t.length * kRate);
  const size_t at = static_cast<size_t>(t.start * kRate);
  OnePole lp(t.lowPassHz > 0 ? t.lowPassHz : 1.f);
  float phase = 0;
  const float ratio = t.toHz / t.fromHz;
  for (size_t i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / kRate;
    const float hz = t.fromHz * std::pow(ratio, s / t.length);
    phase += hz / kRate;
    phase -= std::floor(phase);
    float env = s < t.attack ? s / t.attack : std::exp(-(s - t.attack) / t.decay);
    // A short release at the very end so that no tone stops with a click.
    const float tail = t.length - s;
    if (tail < 0.005f) env *= tail / 0.005f;
    float v = wave(t.shape, phase) * env * t.gain;
    if (t.lowPassHz > 0) v = lp.low(v);
    size_t k = at + i;
    if (k >= out.size()) {
      if (!wrap) break;
      k %= out.size();
    }
    out[k] += v;
  }
}

// A burst of filtered noise: band-limited between highPassHz and
// lowPassHz, with an attack and an exponential decay.
struct Burst {
  float start = 0, length = 0.1f;
  float gain = 1;
  float attack = 0.001f, decay = 0.03f;
  float lowPassHz = 8000, highPassHz = 100;
};

void addBurst(Buffer& out, Noise& noise, const Burst& b, bool wrap = false) {
  const size_t n = static_cast<size_t>(b.length * kRate);
  const size_t at = static_cast<size_t>(b.start * kRate);
  OnePole lp(b.lowPassHz), hp(b.highPassHz);
  for (size_t i = 0; i < n; ++i) {
    const float s = static_cast<float>(i) / kRate;
    float env = s < b.attack ? s / b.attack : std::exp(-(s - b.attack) / b.decay);
    const float tail = b.length - s;
    if (tail < 0.005f) env *= tail / 0.005f;
    const float v = hp.high(lp.low(noise.next())) * env * b.gain;
    size_t k = at + i;
    if (k >= out.size()) {
      if (!wrap) break;
      k %= out.size();
    }
    out[k] += v;
  }
}

// Scales the buffer so that its loudest sample is `peak`.
void normalise(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (float& v : b) v *= peak / m;
}

Sound finish(std::string_view name, Buffer b, float peak = 0.85f) {
  normalise(b, peak);
  Sound s;
  s.name = std::string(name);
  s.samples.reserve(b.size());
  for (float v : b) {
    const float c = std::clamp(v, -1.f, 1.f);
    s.samples.push_back(static_cast<int16_t>(std::lround(c * 32767.f)));
  }
  return s;
}

// Effects.

Sound pop(std::string_view name) {
  Buffer b = silence(0.12f);
  addTone(b, {.length = 0.12f, .fromHz = 900, .toHz = 280, .attack = 0.002f, .decay = 0.04f});
  return finish(name, b);
}

Sound click(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.04f);
  addBurst(b, noise, {.length = 0.02f, .gain = 0.6f, .decay = 0.004f, .lowPassHz = 9000, .highPassHz = 2500});
  addTone(b, {.length = 0.04f, .fromHz = 2200, .toHz = 1800, .gain = 0.7f, .attack = 0.001f, .decay = 0.008f});
  return finish(name, b, 0.7f);
}

Sound clap(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.35f);
  // A hand clap is a few reflections in quick succession, then a tail.
  for (float t : {0.f, 0.011f, 0.023f})
    addBurst(b, noise, {.start = t, .length = 0.02f, .decay = 0.005f, .lowPassHz = 3500, .highPassHz = 700});
  addBurst(b, noise,
           {.start = 0.033f, .length = 0.3f, .gain = 0.8f, .decay = 0.06f, .lowPassHz = 3000, .highPassHz = 800});
  return finish(name, b);
}

// A rising arpeggio ending in a held chord.
Sound arpeggio(std::string_view name, const std::vector<float>& notes, float step, float hold, Wave shape,
               const std::vector<float>& chord) {
  const float total = step * static_cast<float>(notes.size()) + hold;
  Buffer b = silence(total);
  for (size_t i = 0; i < notes.size(); ++i) {
    const float hz = midiHz(notes[i]);
    addTone(b, {.start = step * static_cast<float>(i),
                .length = step * 2.5f,
                .fromHz = hz,
                .toHz = hz,
                .gain = 0.8f,
                .decay = step * 1.2f,
                .shape = shape,
                .lowPassHz = 5000});
  }
  const float chordAt = step * static_cast<float>(notes.size());
  for (float n : chord) {
    const float hz = midiHz(n);
    addTone(b, {.start = chordAt,
                .length = hold,
                .fromHz = hz,
                .toHz = hz,
                .gain = 0.5f,
                .attack = 0.01f,
                .decay = hold * 0.45f,
                .shape = shape,
                .lowPassHz = 4000});
  }
  return finish(name, b);
}

Sound win(std::string_view name) {
  return arpeggio(name, {72, 76, 79, 84}, 0.11f, 0.8f, Wave::Triangle, {72, 76, 79, 84});
}

Sound win2(std::string_view name) {
  // Faster, brighter and an octave of runs, for results worth a fanfare.
  return arpeggio(name, {67, 72, 76, 79, 84, 88}, 0.08f, 1.0f, Wave::Square, {72, 76, 79, 84, 88});
}

Sound failed(std::string_view name) {
  Buffer b = silence(1.3f);
  const float notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    const float hz = midiHz(notes[i]);
    addTone(b, {.start = 0.25f * static_cast<float>(i),
                .length = 0.3f,
                .fromHz = hz,
                .toHz = hz * 0.98f,
                .gain = 0.7f,
                .attack = 0.01f,
                .decay = 0.2f,
                .shape = Wave::Saw,
                .lowPassHz = 1800});
  }
  // The last note sags, as a sad trombone does.
  addTone(b, {.start = 0.75f,
              .length = 0.55f,
              .fromHz = midiHz(64),
              .toHz = midiHz(62),
              .gain = 0.8f,
              .attack = 0.01f,
              .decay = 0.35f,
              .shape = Wave::Saw,
              .lowPassHz = 1500});
  return finish(name, b);
}

Sound buy(std::string_view name) {
  Buffer b = silence(0.45f);
  addTone(b, {.length = 0.12f,
              .fromHz = midiHz(83),
              .toHz = midiHz(83),
              .gain = 0.6f,
              .decay = 0.05f,
              .shape = Wave::Square,
              .lowPassHz = 6000});
  addTone(b, {.start = 0.08f,
              .length = 0.37f,
              .fromHz = midiHz(88),
              .toHz = midiHz(88),
              .gain = 0.7f,
              .decay = 0.14f,
              .shape = Wave::Square,
              .lowPassHz = 6000});
  return finish(name, b);
}

Sound skeetShot(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.9f);
  // The blast, the low thump of the charge, and the rolling echo of a field.
  addBurst(b, noise, {.length = 0.5f, .decay = 0.07f, .lowPassHz = 5000, .highPassHz = 60});
  addTone(b, {.length = 0.3f, .fromHz = 110, .toHz = 45, .gain = 1.2f, .attack = 0.001f, .decay = 0.08f});
  addBurst(b, noise,
           {.start = 0.12f,
            .length = 0.75f,
            .gain = 0.25f,
            .attack = 0.05f,
            .decay = 0.2f,
            .lowPassHz = 900,
            .highPassHz = 80});
  return finish(name, b, 0.95f);
}

Sound airgunShot(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.22f);
  // A pneumatic crack: bright and short, with a small metallic ring.
  addBurst(b, noise, {.length = 0.12f, .decay = 0.018f, .lowPassHz = 9000, .highPassHz = 1200});
  addTone(b, {.length = 0.2f, .fromHz = 1450, .toHz = 1400, .gain = 0.15f, .attack = 0.001f, .decay = 0.05f});
  return finish(name, b, 0.8f);
}

Sound bonusBreak(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.5f);
  addBurst(b, noise, {.length = 0.25f, .decay = 0.03f, .lowPassHz = 7000, .highPassHz = 400});
  // Falling pieces: short ticks at settled, repeatable moments.
  float t = 0.06f;
  for (int i = 0; i < 7; ++i) {
    t += 0.03f + 0.02f * (noise.next() + 1.f);
    addBurst(b, noise,
             {.start = t, .length = 0.02f, .gain = 0.35f, .decay = 0.004f, .lowPassHz = 8000, .highPassHz = 2000});
  }
  return finish(name, b);
}

Sound clayBreak(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.45f);
  // A dry crack of baked clay, then the pieces scattering far off.
  addBurst(b, noise, {.length = 0.12f, .decay = 0.02f, .lowPassHz = 6000, .highPassHz = 700});
  addTone(b, {.length = 0.08f, .fromHz = 900, .toHz = 600, .gain = 0.25f, .attack = 0.001f, .decay = 0.02f});
  float t = 0.05f;
  for (int i = 0; i < 5; ++i) {
    t += 0.025f + 0.02f * (noise.next() + 1.f);
    addBurst(b, noise,
             {.start = t, .length = 0.015f, .gain = 0.2f, .decay = 0.004f, .lowPassHz = 6000, .highPassHz = 1500});
  }
  return finish(name, b, 0.8f);
}

Sound reloadClick(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.3f);
  // The gun broken open and shut: two metallic clicks.
  for (float at : {0.f, 0.16f}) {
    addBurst(b, noise, {.start = at, .length = 0.04f, .decay = 0.006f, .lowPassHz = 9000, .highPassHz = 2500});
    addTone(b, {.start = at, .length = 0.06f, .fromHz = 2300, .toHz = 2200, .gain = 0.2f, .decay = 0.015f});
  }
  return finish(name, b, 0.7f);
}

Sound shellDrop(std::string_view name) {
  Noise noise(name);
  Buffer b = silence(0.5f);
  // A plastic hull with a brass head landing and rolling on the stand.
  float t = 0;
  for (int i = 0; i < 3; ++i) {
    addTone(
        b,
        {.start = t, .length = 0.05f, .fromHz = 1200, .toHz = 1100, .gain = 0.3f - 0.08f * float(i), .decay = 0.012f});
    addBurst(b, noise,
             {.start = t, .length = 0.03f, .gain = 0.3f, .decay = 0.005f, .lowPassHz = 7000, .highPassHz = 1800});
    t += 0.09f + 0.04f * float(i);
  }
  return finish(name, b, 0.6f);
}

Sound ready(std::string_view name) {
  Buffer b = silence(0.75f);
  addTone(b, {.length = 0.15f,
              .fromHz = 880,
              .toHz = 880,
              .gain = 0.6f,
              .decay = 0.1f,
              .shape = Wave::Square,
              .lowPassHz = 4000});
  addTone(b, {.start = 0.3f,
              .length = 0.45f,
              .fromHz = 1760,
              .toHz = 1760,
              .gain = 0.6f,
              .decay = 0.18f,
              .shape = Wave::Square,
              .lowPassHz = 4000});
  return finish(name, b, 0.75f);
}

Sound uiPop(std::string_view name) {
  Buffer b = silence(0.14f);
  addTone(b, {.length = 0.14f, .fromHz = 520, .toHz = 1250, .attack = 0.003f, .decay = 0.05f});
  return finish(name, b, 0.7f);
}

Sound popYes(std::string_view name) {
  Buffer b = silence(0.26f);
  addTone(b, {.length = 0.1f, .fromHz = midiHz(76), .toHz = midiHz(76), .decay = 0.05f, .shape = Wave::Triangle});
  addTone(b, {.start = 0.08f,
              .length = 0.18f,
              .fromHz = midiHz(83),
              .toHz = midiHz(83),
              .decay = 0.07f,
              .shape = Wave::Triangle});
  return finish(name, b, 0.75f);
}

Sound popNo(std::string_view name) {
  Buffer b = silence(0.3f);
  addTone(b, {.length = 0.12f, .fromHz = midiHz(69), .toHz = midiHz(69), .decay = 0.06f, .shape = Wave::Triangle});
  addTone(b, {.start = 0.1f,
              .length = 0.2f,
              .fromHz = midiHz(64),
              .toHz = midiHz(62),
              .decay = 0.08f,
              .shape = Wave::Triangle});
  return finish(name, b, 0.75f);
}

Sound helpBt(std::string_view name) {
  Buffer b = silence(0.5f);
  // A small bell: inharmonic partials decaying at different speeds.
  const float base = 1320;
  const std::pair<float, float> partials[] = {{1.f, 0.18f}, {2.76f, 0.08f}, {5.4f, 0.04f}};
  for (auto [ratio, decay] : partials)
    addTone(b, {.length = 0.5f,
                .fromHz = base * ratio,
                .toHz = base * ratio,
                .gain = 1.f / ratio,
                .attack = 0.002f,
                .decay = decay});
  return finish(name, b, 0.7f);
}

// Music: a loop of bars, each with one chord; bass on the beats, an
// arpeggio in sixteenths, and optional drums. Notes that ring past the end
// wrap to the start, so the file loops without a seam.
struct Track {
  float bpm = 110;
  std::vector<std::vector<float>> chords;  // MIDI notes, one chord per bar, root first
  int repeats = 2;
  bool drums = true;
  bool snare = true;
  Wave lead = Wave::Square;
  float leadGain = 0.22f;
};

Sound music(std::string_view name, const Track& track) {
  Noise noise(name);
  const float beat = 60.f / track.bpm;
  const int bars = static_cast<int>(track.chords.size()) * track.repeats;
  Buffer b = silence(beat * 4.f * static_cast<float>(bars));
  for (int bar = 0; bar < bars; ++bar) {
    const auto& chord = track.chords[static_cast<size_t>(bar) % track.chords.size()];
    const float barAt = beat * 4.f * static_cast<float>(bar);
    for (int e = 0; e < 8; ++e) {  // bass in eighths
      const float hz = midiHz(chord[0] - 24.f);
      addTone(b,
              {.start = barAt + beat * 0.5f * static_cast<float>(e),
               .length = beat * 0.5f,
               .fromHz = hz,
               .toHz = hz,
               .gain = e % 2 == 0 ? 0.5f : 0.35f,
               .decay = beat * 0.3f,
               .shape = Wave::Triangle},
              true);
    }
    for (int s = 0; s < 16; ++s) {  // arpeggio up and down the chord
      static const int order[] = {0, 1, 2, 3, 2, 1};
      const size_t idx = static_cast<size_t>(order[s % 6]) % chord.size();
      const float hz = midiHz(chord[idx] + 12.f);
      addTone(b,
              {.start = barAt + beat * 0.25f * static_cast<float>(s),
               .length = beat * 0.4f,
               .fromHz = hz,
               .toHz = hz,
               .gain = track.leadGain,
               .decay = beat * 0.12f,
               .shape = track.lead,
               .lowPassHz = 3000},
              true);
    }
    for (float n : chord) {  // a soft pad under it all
      const float hz = midiHz(n);
      addTone(b,
              {.start = barAt,
               .length = beat * 4.f,
               .fromHz = hz,
               .toHz = hz,
               .gain = 0.08f,
               .attack = 0.2f,
               .decay = beat * 3.f,
               .shape = Wave::Saw,
               .lowPassHz = 1200},
              true);
    }
    if (!track.drums) continue;
    for (int q = 0; q < 4; ++q) {
      const float at = barAt + beat * static_cast<float>(q);
      if (q % 2 == 0)
        addTone(
            b,
            {.start = at, .length = 0.18f, .fromHz = 130, .toHz = 45, .gain = 0.9f, .attack = 0.001f, .decay = 0.07f},
            true);
      else if (track.snare)
        addBurst(b, noise,
                 {.start = at, .length = 0.16f, .gain = 0.35f, .decay = 0.05f, .lowPassHz = 6000, .highPassHz = 900},
                 true);
      addBurst(b, noise,
               {.start = at + beat * 0.5f,
                .length = 0.04f,
                .gain = 0.15f,
                .decay = 0.012f,
                .lowPassHz = 11000,
                .highPassHz = 6000},
               true);
    }
  }
  return finish(name, b, 0.7f);
}

using Recipe = std::function<Sound(std::string_view)>;

const std::map<std::string, Recipe, std::less<>>& recipes() {
  static const std::map<std::string, Recipe, std::less<>> table = {
      {"pop", pop},
      {"click", click},
      {"clap", clap},
      {"win", win},
      {"win2", win2},
      {"failed", failed},
      {"buy", buy},
      {"skeetShot", skeetShot},
      {"airgunShot", airgunShot},
      {"bonusBreak", bonusBreak},
      {"clayBreak", clayBreak},
      {"reloadClick", reloadClick},
      {"shellDrop", shellDrop},
      {"ready", ready},
      {"uiPop", uiPop},
      {"pop_yes", popYes},
      {"pop_no", popNo},
      {"help_bt", helpBt},
      {"music-menu",
       [](std::string_view n) {
         return music(n, {.bpm = 100,
                          .chords = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}},
                          .drums = false,
                          .lead = Wave::Triangle,
                          .leadGain = 0.3f});
       }},
      {"music-game",
       [](std::string_view n) {
         return music(n,
                      {.bpm = 124, .chords = {{57, 60, 64, 69}, {53, 57, 60, 65}, {60, 64, 67, 72}, {55, 59, 62, 67}}});
       }},
      {"music-bonus",
       [](std::string_view n) {
         return music(n, {.bpm = 144,
                          .chords = {{53, 57, 60, 65}, {55, 59, 62, 67}, {52, 55, 59, 64}, {57, 60, 64, 69}},
                          .snare = true,
                          .lead = Wave::Saw,
                          .leadGain = 0.18f});
       }},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& effectNames() {
  static const std::vector<std::string> names = {
      "pop",        "click", "clap",  "win",     "win2",   "failed",  "buy",       "skeetShot",   "airgunShot",
      "bonusBreak", "ready", "uiPop", "pop_yes", "pop_no", "help_bt", "clayBreak", "reloadClick", "shellDrop"};
  return names;
}

const std::vector<std::string>& musicNames() {
  static const std::vector<std::string> names = {"music-menu", "music-game", "music-bonus"};
  return names;
}

std::vector<std::string> allNames() {
  std::vector<std::string> out = effectNames();
  out.insert(out.end(), musicNames().begin(), musicNames().end());
  return out;
}

std::optional<Sound> synthesize(std::string_view name) {
  auto it = recipes().find(name);
  if (it == recipes().end()) return std::nullopt;
  return it->second(name);
}

std::vector<uint8_t> encodeWav(const Sound& sound) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  const auto rate = static_cast<uint32_t>(sound.sampleRate);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits per sample
  tag("data");
  u32(dataBytes);
  for (int16_t s : sound.samples) u16(static_cast<uint16_t>(s));
  return out;
}

}  // namespace tenring::sounds
