#pragma once
// A web GET that game code starts and then polls once a frame.
//
// Transfers run on a worker thread of the engine that was current when the
// request was made; their results are handed over on the main thread at the
// start of a frame, so isDone() and everything it guards change only between
// frames, never while one runs. All members are for the main thread.
//
// A request keeps no engine alive: when its engine shuts down first, a
// request still in flight is completed at once as failed ("the engine shut
// down") and stays readable.
#include <memory>
#include <string>

#include "platform/core/resources.hpp"
#include "platform/crypto/bytes.hpp"
#include "platform/web/web_options.hpp"

namespace plat {

namespace web {
class RequestHub;
}

class WebRequest {
 public:
  // Starts a GET of `url`. Only http and https addresses are fetched; any
  // other address fails at once: the request is done before this returns.
  static std::shared_ptr<WebRequest> getText(std::string url, WebOptions options = {});
  // As getText, and the body must be a PNG or JPEG picture: its size is read
  // from its header, and texture() holds the encoded picture for the backend
  // to decode. A body that is not a picture fails the request.
  static std::shared_ptr<WebRequest> getTexture(std::string url, WebOptions options = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Done and not a success: no reply, a reply with status 400 or above, a
  // body over the size limit, a timeout, or (for pictures) not a picture.
  bool failed() const { return done_ && !error_.empty(); }
  // Why it failed; empty while running and after a success.
  const std::string& error() const { return error_; }
  // Status of the last reply after redirects; 0 while running or when no
  // reply came.
  long responseCode() const { return status_; }
  // The body as received, also for an error status. Empty while running.
  const std::string& text() const { return body_; }
  ByteView bytes() const { return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()}; }

  // Picture requests that succeeded: its size in pixels, else 0.
  int imageWidth() const { return texture_ ? texture_->width : 0; }
  int imageHeight() const { return texture_ ? texture_->height : 0; }
  // Picture requests that succeeded: a DownloadedTexture holding the encoded
  // picture; null otherwise. It lives on after dispose() while held.
  std::shared_ptr<Texture> texture() const { return texture_; }

  // Releases the body and the picture. A transfer still running is abandoned
  // and the request becomes done and failed with the error "disposed".
  void dispose();

 private:
  friend class web::RequestHub;
  WebRequest() = default;
  static std::shared_ptr<WebRequest> start(std::string url, WebOptions options, bool image);

  uint64_t id_ = 0;
  std::string url_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::string body_;
  std::shared_ptr<Texture> texture_;
  std::weak_ptr<web::RequestHub> hub_;
};

}  // namespace plat
