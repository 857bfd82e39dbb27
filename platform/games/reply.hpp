#pragma once
// Answers of the games service reach their callbacks through the frame loop.
#include <functional>
#include <utility>

#include "platform/core/engine.hpp"

namespace plat::games::detail {

// Runs `fn` on the main thread at the start of the frame `frames` frames
// from now; 1 (or less) is the next frame.
void postAfterFrames(Engine& engine, int frames, std::function<void()> fn);

// Calls `callback` with `args` that way; an empty callback is skipped.
template <class Callback, class... Args>
void reply(Engine& engine, int frames, Callback callback, Args... args) {
  if (!callback) return;
  postAfterFrames(engine, frames,
                  [cb = std::move(callback), ... a = std::move(args)]() mutable { cb(std::move(a)...); });
}

}  // namespace plat::games::detail
