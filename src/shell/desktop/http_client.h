#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/gobject_ptr.h"

namespace velto::shell {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The head of an answer; the body is read from `body` chunk by chunk.
struct HttpResponse {
  unsigned status = 0;
  std::optional<std::string> location;       // the raw Location header
  std::optional<std::int64_t> content_length;
  GObjectPtr<GInputStream> body;
};

// "404 Not Found": the code and its standard reason phrase.
std::string status_line(unsigned status);

// The HTTP client of downloads: one per process, following no redirects and
// adding no Referer of its own, so both are decided by the caller.
class HttpClient {
 public:
  using Done = std::function<void(std::expected<HttpResponse, std::string>)>;

  // A GET with exactly these headers (besides what HTTP itself needs).
  virtual void get(const std::string& url, const HttpHeaders& headers, Done done) = 0;
  virtual ~HttpClient() = default;
};

// Built on first use; a failure is kept and given to every later caller.
const std::expected<std::shared_ptr<HttpClient>, std::string>& download_client();

}  // namespace velto::shell
