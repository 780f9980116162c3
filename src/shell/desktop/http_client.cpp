/*
 * Sends single GET requests through one libsoup session and reports the status, the Location
 * header, the announced length and the body stream, leaving redirects to the caller.
 * download_client builds that client on first use and keeps it for the whole process. status_line
 * turns a status code into readable text.
 */
#include "shell/desktop/http_client.h"

#include <libsoup/soup.h>

namespace velto::shell {

namespace {

class SoupHttpClient final : public HttpClient {
 public:
  explicit SoupHttpClient(GObjectPtr<SoupSession> session) : session_(std::move(session)) {}

  void get(const std::string& url, const HttpHeaders& headers, Done done) override {
    GError* error = nullptr;
    // A URL libsoup cannot parse fails at once through done, and no request is sent.
    GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
    if (uri == nullptr) {
      std::string message = error->message;
      g_error_free(error);
      return done(std::unexpected(message));
    }
    auto message = GObjectPtr<SoupMessage>::adopt(soup_message_new_from_uri("GET", uri));
    g_uri_unref(uri);
    // Redirects are followed by the caller, one hop at a time, so each hop
    // gets its own cookies and referrer.
    soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
    SoupMessageHeaders* request_headers = soup_message_get_request_headers(message.get());
    for (const auto& [name, value] : headers) {
      // Uses replace, not append: when headers names a header twice, the later value wins.
      soup_message_headers_replace(request_headers, name.c_str(), value.c_str());
    }
    // Pending keeps the message alive until sent runs, because sent reads the message's status and
    // headers once the body stream is ready.
    auto* pending = new Pending{message, std::move(done)};
    soup_session_send_async(session_.get(), message.get(), G_PRIORITY_DEFAULT, nullptr,
                            &SoupHttpClient::sent, pending);
  }

 private:
  struct Pending {
    GObjectPtr<SoupMessage> message;
    Done done;
  };

  static void sent(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GInputStream* body = soup_session_send_finish(SOUP_SESSION(source), result, &error);
    if (body == nullptr) {
      std::string text = error->message;
      g_error_free(error);
      return pending->done(std::unexpected(text));
    }
    HttpResponse response;
    response.body = GObjectPtr<GInputStream>::adopt(body);
    response.status = soup_message_get_status(pending->message.get());
    SoupMessageHeaders* headers = soup_message_get_response_headers(pending->message.get());
    if (const char* location = soup_message_headers_get_one(headers, "Location")) {
      response.location = location;
    }
    // Only a Content-Length body announces its size; a chunked one leaves content_length empty, so
    // no length check applies to it.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
      response.content_length = soup_message_headers_get_content_length(headers);
    }
    pending->done(std::move(response));
  }

  GObjectPtr<SoupSession> session_;
};

std::expected<std::shared_ptr<HttpClient>, std::string> build_client() {
  SoupSession* session = soup_session_new();
  if (session == nullptr) {
    return std::unexpected(std::string("Failed to build download HTTP client: no session"));
  }
  // A libsoup session adds no Referer on its own and has no cookie jar unless
  // one is added; the Cookie header is built from the webview's store.
  // Only the redirect behaviour needs a per-message flag (see get).
  return std::make_shared<SoupHttpClient>(GObjectPtr<SoupSession>::adopt(session));
}

}  // namespace

std::string status_line(unsigned status) {
  const char* phrase = soup_status_get_phrase(status);
  std::string line = std::to_string(status);
  // For 404 the line is "404 Not Found"; a phrase of "Unknown Error" is left out, leaving just the
  // number.
  if (phrase != nullptr && *phrase != '\0' && std::string_view(phrase) != "Unknown Error") {
    line += " ";
    line += phrase;
  }
  return line;
}

const std::expected<std::shared_ptr<HttpClient>, std::string>& download_client() {
  // Built once, on the first call; a failure is kept too, so every later call gets the same error.
  static const auto client = build_client();
  return client;
}

}  // namespace velto::shell
