#pragma once
// Synthesis of every sound the game plays: effects from envelopes, tones and
// noise bursts, and the music from a small pattern sequencer. Output is fully
// determined by the sound's name (the noise generator is seeded per sound),
// so two builds write byte-identical files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenring::sounds {

inline constexpr int kSampleRate = 22050;

struct Sound {
  std::string name;
  int sampleRate = kSampleRate;
  std::vector<int16_t> samples;  // mono
  float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

// The effect names the game plays by name, then the music tracks, in the
// order the generator writes them.
const std::vector<std::string>& effectNames();
const std::vector<std::string>& musicNames();
std::vector<std::string> allNames();

// The sound of that name; nullopt for a name the generator does not know.
std::optional<Sound> synthesize(std::string_view name);

// A RIFF WAVE file: 16-bit PCM, mono.
std::vector<uint8_t> encodeWav(const Sound& sound);

}  // namespace tenring::sounds
