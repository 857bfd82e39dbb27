#pragma once
// Limits of one web request.
#include <chrono>
#include <cstddef>

namespace plat {

struct WebOptions {
  // Time allowed to reach the server (name lookup and connection).
  std::chrono::milliseconds connectTimeout{10'000};
  // Time allowed for the whole transfer, redirects included.
  std::chrono::milliseconds totalTimeout{30'000};
  // A reply body longer than this fails the request.
  std::size_t maxBodyBytes = std::size_t{8} << 20;
  // Redirects followed before the request fails; 0 follows none (a redirect
  // reply is then the answer, with its status code).
  int maxRedirects = 5;
};

}  // namespace plat
