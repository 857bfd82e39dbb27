#pragma once
// A tiny HTTP server on 127.0.0.1 at a port the system picks, for tests of
// the web layer. Each connection gets its own thread; a route's handler
// writes the whole reply (any bytes, well-formed or not) and the connection
// is closed when it returns.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tenring::testing {

class LocalHttpServer {
 public:
  class Connection {
   public:
    const std::string& path() const { return path_; }
    // Writes raw bytes; false once the client has gone.
    bool send(std::string_view bytes);
    // Sleeps up to `limit`, waking early when the server stops; true when
    // it is stopping.
    bool waitForStop(std::chrono::milliseconds limit);

   private:
    friend class LocalHttpServer;
    Connection(LocalHttpServer& server, int fd, std::string path) : server_(server), fd_(fd), path_(std::move(path)) {}
    LocalHttpServer& server_;
    int fd_;
    std::string path_;
  };
  using Handler = std::function<void(Connection&)>;

  LocalHttpServer();
  ~LocalHttpServer();

  // Handles GET requests for exactly `path` (query included); other paths
  // get a 404.
  void route(std::string path, Handler handler);
  // A route answering with a complete reply of that status, body and headers.
  void routeReply(std::string path, int status, std::string body, std::vector<std::string> headers = {});

  // http://127.0.0.1:<port><path>
  std::string url(std::string_view path) const;
  int port() const { return port_; }

  // How many requests for `path` arrived.
  int hits(const std::string& path) const;
  // Waits until a handler for `path` has returned, at most `limit`.
  bool waitServed(const std::string& path, std::chrono::milliseconds limit);

  // A whole reply: status line, Content-Length, Connection: close, extra
  // headers, body.
  static std::string reply(int status, std::string_view body, const std::vector<std::string>& headers = {});

 private:
  void acceptLoop();
  void serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, Handler> routes_;
  std::map<std::string, int> hits_, served_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

}  // namespace tenring::testing
