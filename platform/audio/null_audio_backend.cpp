#include "platform/audio/null_audio_backend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"

namespace plat {

AudioBackend::~AudioBackend() = default;

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

double NullAudioBackend::now() const {
  if (clock_) return clock_();
  return Engine::exists() ? Engine::current().realtimeAsDouble() : 0.0;
}

double NullAudioBackend::progress(const Voice& v, double at) const {
  if (v.paused) return v.position;
  return v.position + (at - v.since) * std::max(0.f, v.params.pitch);
}

bool NullAudioBackend::ended(const Voice& v, double at) const {
  return !v.params.loop && progress(v, at) >= v.length;
}

void NullAudioBackend::record(double time, const Voice& v, AudioEvent e, VoiceId id) {
  log_.push_back({time, v.clip, e, v.params.volume, v.params.pitch, id});
}

namespace {
double endTime(double position, double since, double length, float pitch) {
  if (position >= length || pitch <= 0.f) return since;
  return since + (length - position) / pitch;
}
}  // namespace

NullAudioBackend::Voice* NullAudioBackend::settle(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return nullptr;
  Voice& v = it->second;
  const double at = now();
  if (ended(v, at)) {
    record(endTime(v.position, v.since, v.length, v.params.pitch), v, AudioEvent::End, id);
    voices_.erase(it);
    return nullptr;
  }
  v.position = progress(v, at);
  if (v.params.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
  v.since = at;
  return &v;
}

VoiceId NullAudioBackend::play(const AudioClip& clip, const VoiceParams& params) {
  VoiceId id = next_++;
  Voice v;
  v.clip = clip.name();
  v.length = std::max(0.f, clip.length);
  v.params = params;
  v.since = now();
  record(v.since, v, AudioEvent::Play, id);
  voices_.emplace(id, std::move(v));
  return id;
}

void NullAudioBackend::stop(VoiceId id) {
  if (Voice* v = settle(id)) {
    record(v->since, *v, AudioEvent::Stop, id);
    voices_.erase(id);
  }
}

void NullAudioBackend::pause(VoiceId id, bool paused) {
  Voice* v = settle(id);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  record(v->since, *v, paused ? AudioEvent::Pause : AudioEvent::Resume, id);
}

void NullAudioBackend::setParams(VoiceId id, const VoiceParams& params) {
  if (Voice* v = settle(id)) v->params = params;
}

bool NullAudioBackend::isPlaying(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && !ended(it->second, now());
}

double NullAudioBackend::position(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second;
  const double at = now();
  if (ended(v, at)) return 0;
  double p = progress(v, at);
  if (v.params.loop) return v.length > 0 ? std::fmod(p, v.length) : 0;
  return p;
}

void NullAudioBackend::update() {
  const double at = now();
  std::vector<std::pair<double, VoiceId>> done;
  for (auto& [id, v] : voices_)
    if (ended(v, at)) done.emplace_back(endTime(v.position, v.since, v.length, v.params.pitch), id);
  std::sort(done.begin(), done.end());
  for (auto& [time, id] : done) {
    record(time, voices_.at(id), AudioEvent::End, id);
    voices_.erase(id);
  }
}

const VoiceParams* NullAudioBackend::params(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() || ended(it->second, now()) ? nullptr : &it->second.params;
}

bool NullAudioBackend::isPaused(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.paused;
}

int NullAudioBackend::voiceCount() const {
  const double at = now();
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const auto& p) { return !ended(p.second, at); }));
}

}  // namespace plat
