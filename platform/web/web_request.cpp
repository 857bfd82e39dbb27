#include "platform/web/web_request.hpp"

#include <algorithm>
#include <cctype>

#include "platform/web/request_hub.hpp"

namespace plat {

namespace {

// The scheme of `url`, lower-cased; empty when it has none.
std::string schemeOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::getText(std::string url, WebOptions options) {
  return start(std::move(url), options, false);
}

std::shared_ptr<WebRequest> WebRequest::getTexture(std::string url, WebOptions options) {
  return start(std::move(url), options, true);
}

std::shared_ptr<WebRequest> WebRequest::start(std::string url, WebOptions options, bool image) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->url_ = url;
  const std::string scheme = schemeOf(url);
  if (scheme != "http" && scheme != "https") {
    request->error_ = scheme.empty() ? "not a web address (no http:// or https://): " + url
                                     : "the address scheme \"" + scheme + "\" is not http or https";
    request->done_ = true;
    return request;
  }
  web::TransferJob job;
  job.url = std::move(url);
  job.options = options;
  job.wantImage = image;
  web::RequestHub::current()->start(request, std::move(job));
  return request;
}

WebRequest::~WebRequest() {
  if (!done_)
    if (auto hub = hub_.lock()) hub->cancel(id_);
}

void WebRequest::dispose() {
  if (!done_) {
    if (auto hub = hub_.lock()) hub->cancel(id_);
    error_ = "disposed";
    done_ = true;
  }
  body_.clear();
  body_.shrink_to_fit();
  texture_.reset();
}

}  // namespace plat
