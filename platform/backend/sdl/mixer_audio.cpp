#include "platform/backend/sdl/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace plat::sdl {

namespace {

// SDL2_mixer is opened when sound is first wanted rather than linked: the
// library brings every decoder it was built with (tracker modules, MIDI
// with its sound fonts, MP3, FLAC...), and loading them, with the tables
// some of them build as they load, was a large part of a headless start
// that never plays a sound. Once opened it stays for the process.
struct Mixer {
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_SetPanning) SetPanning = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
};

Result<const Mixer*> loadMixer() {
  static Mixer mixer;
  static bool loaded = false;
  if (loaded) return &mixer;
  // The library's file name on each platform that SDL runs on.
  static const char* const kNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib",
                                       "SDL2_mixer.dll"};
  void* lib = nullptr;
  for (const char* name : kNames)
    if ((lib = SDL_LoadObject(name))) break;
  if (!lib) return Error("cannot load SDL2_mixer", "", SDL_GetError());
  bool complete = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
    complete = complete && fn;
  };
  bind(mixer.AllocateChannels, "Mix_AllocateChannels");
  bind(mixer.CloseAudio, "Mix_CloseAudio");
  bind(mixer.FreeChunk, "Mix_FreeChunk");
  bind(mixer.HaltChannel, "Mix_HaltChannel");
  bind(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
  bind(mixer.OpenAudio, "Mix_OpenAudio");
  bind(mixer.Pause, "Mix_Pause");
  bind(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
  bind(mixer.Playing, "Mix_Playing");
  bind(mixer.QuerySpec, "Mix_QuerySpec");
  bind(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
  bind(mixer.Resume, "Mix_Resume");
  bind(mixer.SetPanning, "Mix_SetPanning");
  bind(mixer.Volume, "Mix_Volume");
  if (!complete) {
    Error error("SDL2_mixer lacks a function", "", SDL_GetError());
    SDL_UnloadObject(lib);
    mixer = Mixer{};
    return error;
  }
  loaded = true;
  return &mixer;
}

// The mixer's functions; only called once open() has loaded them.
const Mixer& mix() {
  return **loadMixer();
}

constexpr int kPitchSteps = 32;
constexpr int kFirstChannels = 32;

// A copy of `src` played `pitch` times as fast, for 16-bit or float samples.
Mix_Chunk* resampled(const Mix_Chunk* src, float pitch, Uint16 format, int channels) {
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  const bool isFloat = SDL_AUDIO_ISFLOAT(format);
  if (!(bytes == 2 && SDL_AUDIO_ISSIGNED(format) && !isFloat) && !(bytes == 4 && isFloat)) return nullptr;
  const size_t frameBytes = static_cast<size_t>(bytes) * static_cast<size_t>(channels);
  const size_t inFrames = src->alen / frameBytes;
  const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
  if (inFrames < 2 || outFrames == 0) return nullptr;
  // The chunk made below takes the buffer; the mixer frees it with the chunk.
  auto* out = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));  // NOLINT(cppcoreguidelines-owning-memory)
  if (!out) return nullptr;
  for (size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * pitch;
    const size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1), i1 = std::min(i0 + 1, inFrames - 1);
    const double t = at - static_cast<double>(i0);
    for (int c = 0; c < channels; ++c) {
      const size_t o0 = i0 * frameBytes + static_cast<size_t>(c * bytes),
                   o1 = i1 * frameBytes + static_cast<size_t>(c * bytes);
      const size_t oo = i * frameBytes + static_cast<size_t>(c * bytes);
      if (isFloat) {
        float a, b;
        std::memcpy(&a, src->abuf + o0, 4);
        std::memcpy(&b, src->abuf + o1, 4);
        const float v = static_cast<float>(a + (b - a) * t);
        std::memcpy(out + oo, &v, 4);
      } else {
        int16_t a, b;
        std::memcpy(&a, src->abuf + o0, 2);
        std::memcpy(&b, src->abuf + o1, 2);
        const auto v = static_cast<int16_t>(std::lround(a + (b - a) * t));
        std::memcpy(out + oo, &v, 2);
      }
    }
  }
  Mix_Chunk* c = mix().QuickLoad_RAW(out, static_cast<Uint32>(outFrames * frameBytes));
  if (!c) {
    SDL_free(out);
    return nullptr;
  }
  // The mixer frees the buffer with the chunk.
  c->allocated = 1;
  return c;
}

}  // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error("no sound device", "", SDL_GetError());
  if (Result<const Mixer*> loaded = loadMixer(); !loaded) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::move(loaded).error();
  }
  if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Error error("cannot open the sound device", "", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  mix().QuerySpec(&b->frequency_, &b->format_, &b->channels_);
  b->owners_.assign(static_cast<size_t>(mix().AllocateChannels(kFirstChannels)), kNoVoice);
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  mix().HaltChannel(-1);
  // A pitch that could not be resampled shares the chunk of pitch 1.
  std::vector<Mix_Chunk*> owned;
  for (auto& [key, c] : chunks_)
    if (c && std::find(owned.begin(), owned.end(), c) == owned.end()) owned.push_back(c);
  for (Mix_Chunk* c : owned) mix().FreeChunk(c);
  mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const AudioClip& clip, float pitch) {
  const int step = std::max(1, static_cast<int>(std::lround(pitch * kPitchSteps)));
  const std::string file = clip.file.string();
  auto key = std::make_pair(file, step);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (step == kPitchSteps) {
    c = mix().LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c && std::find(problems_.begin(), problems_.end(), file) == problems_.end())
      problems_.push_back(file + ": " + SDL_GetError());
  } else if (Mix_Chunk* base = chunk(clip, 1.f)) {
    c = resampled(base, static_cast<float>(step) / kPitchSteps, format_, channels_);
    if (!c) c = base;  // an unusual sample format plays at its own pitch
  }
  chunks_[key] = c;
  return c;
}

VoiceId MixerAudioBackend::play(const AudioClip& clip, const VoiceParams& params) {
  Mix_Chunk* c = chunk(clip, params.pitch > 0 ? params.pitch : 1.f);
  if (!c) return kNoVoice;
  int ch = mix().PlayChannelTimed(-1, c, params.loop ? -1 : 0, -1);
  if (ch < 0) {
    // Every channel is busy: make more and try once again.
    owners_.resize(static_cast<size_t>(mix().AllocateChannels(static_cast<int>(owners_.size()) * 2)), kNoVoice);
    ch = mix().PlayChannelTimed(-1, c, params.loop ? -1 : 0, -1);
    if (ch < 0) return kNoVoice;
  }
  if (static_cast<size_t>(ch) >= owners_.size()) owners_.resize(static_cast<size_t>(ch) + 1, kNoVoice);
  if (VoiceId old = owners_[static_cast<size_t>(ch)]; old != kNoVoice) voices_.erase(old);
  const VoiceId id = next_++;
  owners_[static_cast<size_t>(ch)] = id;
  Voice v;
  v.channel = ch;
  v.length = clip.length;
  v.pitch = params.pitch > 0 ? params.pitch : 1.f;
  v.loop = params.loop;
  v.since = SDL_GetPerformanceCounter();
  voices_[id] = v;
  setParams(id, params);
  if (allPaused_) mix().Pause(ch);
  return id;
}

bool MixerAudioBackend::alive(VoiceId id, const Voice& v) const {
  if (v.channel < 0 || static_cast<size_t>(v.channel) >= owners_.size() ||
      owners_[static_cast<size_t>(v.channel)] != id)
    return false;
  // A paused channel counts as playing for the mixer.
  return mix().Playing(v.channel) != 0;
}

void MixerAudioBackend::retire(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  const int ch = it->second.channel;
  if (ch >= 0 && static_cast<size_t>(ch) < owners_.size() && owners_[static_cast<size_t>(ch)] == id)
    owners_[static_cast<size_t>(ch)] = kNoVoice;
  voices_.erase(it);
}

void MixerAudioBackend::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (alive(voice, it->second)) mix().HaltChannel(it->second.channel);
  retire(voice);
}

void MixerAudioBackend::hold(Voice& v, bool held) {
  // The clock of a voice runs only while it sounds.
  const uint64_t t = SDL_GetPerformanceCounter();
  if (held) v.played += static_cast<double>(t - v.since) / static_cast<double>(SDL_GetPerformanceFrequency()) * v.pitch;
  v.since = t;
}

void MixerAudioBackend::pause(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !alive(voice, it->second) || it->second.paused == paused) return;
  Voice& v = it->second;
  if (!allPaused_) hold(v, paused);
  v.paused = paused;
  if (allPaused_) return;
  if (paused)
    mix().Pause(v.channel);
  else
    mix().Resume(v.channel);
}

void MixerAudioBackend::pauseAll(bool paused) {
  if (allPaused_ == paused) return;
  for (auto& [id, v] : voices_) {
    if (v.paused || !alive(id, v)) continue;
    hold(v, paused);
    if (paused)
      mix().Pause(v.channel);
    else
      mix().Resume(v.channel);
  }
  allPaused_ = paused;
}

void MixerAudioBackend::setParams(VoiceId voice, const VoiceParams& params) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !alive(voice, it->second)) return;
  const int ch = it->second.channel;
  mix().Volume(ch, static_cast<int>(std::lround(std::clamp(params.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  const float pan = std::clamp(params.pan, -1.f, 1.f);
  mix().SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - pan))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + pan))));
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && alive(voice, it->second);
}

double MixerAudioBackend::position(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !alive(voice, it->second)) return 0;
  const Voice& v = it->second;
  double p = v.played;
  if (!v.paused && !allPaused_)
    p += static_cast<double>(SDL_GetPerformanceCounter() - v.since) /
         static_cast<double>(SDL_GetPerformanceFrequency()) * v.pitch;
  if (v.length <= 0) return p;
  return v.loop ? std::fmod(p, v.length) : std::min(p, v.length);
}

void MixerAudioBackend::update() {
  std::vector<VoiceId> done;
  for (const auto& [id, v] : voices_)
    if (!alive(id, v)) done.push_back(id);
  for (VoiceId id : done) retire(id);
}

}  // namespace plat::sdl
