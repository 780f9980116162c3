/*
 * Drives one HTTP(S) download as a chain of asynchronous steps around a shared Download object: it
 * picks the output path, gets cookies, sends the request, follows redirects, creates a file under
 * a free name and streams the body into it. Each callback captures shared_from_this, so the object
 * stays alive until its last pending callback ends, with no other owner. Failures go through fail,
 * which may show a localized toast; finish passes the outcome to the done callback at most once,
 * clearing it so that later calls do nothing.
 */
#include "app/invoke/download_file.h"

#include <cstdio>
#include <memory>

#include "app/invoke/download_headers.h"
#include "shell/desktop/download_writer.h"
#include "shell/desktop/http_client.h"
#include "util/download/cookie_header.h"
#include "util/download/download_messages.h"
#include "util/download/file_names.h"
#include "util/download/utf8_check.h"

namespace velto {

namespace {

// The parser's reason without its own "Invalid URL: " lead-in.
std::string reason(const url::ParseError& error) {
  // "Invalid URL: X" becomes "X"; a message without that lead-in is returned unchanged.
  constexpr std::string_view lead = "Invalid URL: ";
  std::string_view text = error.message;
  if (text.starts_with(lead)) text.remove_prefix(lead.size());
  return std::string(text);
}

bool is_http(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// Only these statuses are followed; 300 and 304 fall through to the 2xx check and fail there.
bool is_redirect(unsigned status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One download from its first toast to its single outcome.
class Download : public std::enable_shared_from_this<Download> {
 public:
  Download(DownloadPage page, DownloadFileParams params, DownloadDone done)
      : page_(std::move(page)), params_(std::move(params)), done_(std::move(done)) {}

  void start() {
    toast(DownloadMessage::Started);
    // The folder is resolved once here; a slash is added only when missing, so /home/u/Downloads
    // with a.pdf gives /home/u/Downloads/a.pdf.
    auto folder = page_.download_dir();
    if (!folder) return fail(DownloadMessage::CannotSave, folder.error());
    output_path_ = *folder;
    if (!output_path_.ends_with('/')) output_path_ += '/';
    output_path_ += sanitize_download_filename(params_.filename);
    // The filename part was already sanitized, so this check bears mostly on the folder part.
    if (!is_valid_utf8(output_path_)) return fail(std::nullopt, "Invalid output path");
    auto target = url::parse(params_.url);
    if (!target) return fail(std::nullopt, "Invalid URL: " + reason(target.error()));
    // A referrer is kept only when trusted_page_url accepts the page URL against the window's
    // current URL.
    if (auto trusted = trusted_page_url(params_.page_url, page_.current_url)) {
      referrer_ = trusted->href();
    }
    const auto& client = shell::download_client();
    if (!client) return fail(DownloadMessage::Failed, client.error());
    // Kept as a member so the client stays alive across every hop of the download.
    client_ = *client;
    request(std::move(*target));
  }

 private:
  void request(url::Url current) {
    // Checked on every hop, so a redirect to a non-HTTP scheme fails too.
    if (!is_http(current.scheme())) {
      return fail(DownloadMessage::Failed, "Downloads require an HTTP(S) URL");
    }
    auto self = shared_from_this();
    // Cookies are fetched per hop for that hop's URL, so a redirect to another host gets that
    // host's cookies.
    page_.cookie_header(current, [self, current](std::optional<std::string> cookie) {
      self->send(current, std::move(cookie));
    });
  }

  void send(const url::Url& current, std::optional<std::string> cookie) {
    shell::HttpHeaders headers =
        build_download_headers(cookie, params_.user_agent, referrer_, current);
    // The next hop's referrer is what this hop actually sent.
    referrer_.reset();
    for (const auto& [name, value] : headers) {
      if (name == "Referer") referrer_ = value;
    }
    auto self = shared_from_this();
    client_->get(current.href(), headers,
                 [self, current](std::expected<shell::HttpResponse, std::string> response) {
                   self->answered(current, std::move(response));
                 });
  }

  void answered(const url::Url& current, std::expected<shell::HttpResponse, std::string> response) {
    if (!response) return fail(DownloadMessage::Failed, response.error());
    // A redirect status without a Location header is treated as a final response and then fails
    // the 2xx check.
    if (is_redirect(response->status) && response->location) {
      // The check comes before the increment, so kMaxDownloadRedirects hops are followed and the
      // next one fails.
      if (redirects_ >= kMaxDownloadRedirects) {
        return fail(DownloadMessage::Failed, "Download exceeded 10 redirects");
      }
      const std::string& location = *response->location;
      if (!is_visible_ascii(location)) {
        return fail(DownloadMessage::Failed,
                    "Invalid download redirect: the Location header is not visible ASCII");
      }
      auto next = url::parse(location, current);
      if (!next) return fail(DownloadMessage::Failed, "Invalid download redirect: " + reason(next.error()));
      ++redirects_;
      return request(std::move(*next));
    }
    if (response->status < 200 || response->status > 299) {
      return fail(DownloadMessage::Failed,
                  "Download failed with HTTP status " + shell::status_line(response->status));
    }
    response_ = std::move(*response);
    // check_file_or_append picks the first candidate name, and attempts are counted from 1.
    create(check_file_or_append(output_path_), 1);
  }

  void create(std::string candidate, int attempt) {
    auto self = shared_from_this();
    shell::create_file_exclusive(
        candidate, [self, candidate, attempt](
                       std::expected<shell::GObjectPtr<GOutputStream>, shell::CreateFileError> file) {
          if (file) return self->stream(candidate, std::move(*file));
          // Only an already-exists error leads to a retry; any other creation error fails at once.
          if (!file.error().exists) {
            return self->fail(DownloadMessage::CannotSave, "Failed to create file: " + file.error().message);
          }
          // Another download took the name between the test and the creation.
          if (attempt >= kMaxCreateAttempts) {
            return self->fail(DownloadMessage::CannotSave, "Failed to create file: no free download filename");
          }
          // Retries with a name derived from the one that was taken, up to kMaxCreateAttempts
          // attempts in all.
          self->create(check_file_or_append(candidate), attempt + 1);
        });
  }

  void stream(const std::string& path, shell::GObjectPtr<GOutputStream> file) {
    saved_path_ = path;
    auto self = shared_from_this();
    const auto total = response_.content_length
                           ? std::optional<std::uint64_t>(*response_.content_length)
                           : std::nullopt;
    shell::stream_to_file(
        response_.body, total, std::move(file),
        [self, total](std::uint64_t written) {
          // Progress reporting is optional; without a callback the bytes are still written.
          if (self->page_.progress) self->page_.progress(written, total);
        },
        [self](std::expected<void, shell::StreamError> outcome) {
          if (outcome) {
            self->toast(DownloadMessage::Saved);
            // The call settles with saved_path_, which differs from output_path_ when the first
            // name was taken.
            return self->finish(self->saved_path_);
          }
          // On a stream error the partial file is removed before failing, so the call settles only
          // after the removal attempt.
          self->discard_partial(std::move(outcome.error()));
        });
  }

  void discard_partial(shell::StreamError error) {
    auto self = shared_from_this();
    // A failed removal is only logged; the stream error still decides the outcome.
    shell::remove_file(saved_path_, [self, error](std::expected<void, std::string> removed) {
      if (!removed) {
        std::fprintf(stderr, "[Velto] Failed to remove partial download %s: %s\n",
                     self->saved_path_.c_str(), removed.error().c_str());
      }
      switch (error.step) {
        case shell::StreamStep::Read:
          // A read error fails without a toast, while write and flush errors show the CannotSave
          // toast.
          return self->fail(std::nullopt, "Failed to get chunk: " + error.message);
        case shell::StreamStep::Write:
          return self->fail(DownloadMessage::CannotSave, "Failed to write chunk: " + error.message);
        case shell::StreamStep::Flush:
          return self->fail(DownloadMessage::CannotSave,
                            "Failed to finish writing file: " + error.message);
      }
    });
  }

  void toast(DownloadMessage kind) {
    if (page_.toast) page_.toast(get_download_message_with_lang(kind, params_.language));
  }

  void fail(std::optional<DownloadMessage> kind, std::string message) {
    if (kind) toast(*kind);
    finish(std::unexpected(std::move(message)));
  }

  void finish(std::expected<std::string, std::string> outcome) {
    // done_ is cleared before it runs, so a finish reached again from inside done does nothing.
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    done(std::move(outcome));
  }

  DownloadPage page_;
  DownloadFileParams params_;
  DownloadDone done_;
  std::shared_ptr<shell::HttpClient> client_;
  std::string output_path_;
  std::string saved_path_;
  // The Referer sent on the last hop, or none when no Referer was sent.
  std::optional<std::string> referrer_;
  int redirects_ = 0;
  // Kept from answered so that stream can read its body and content length.
  shell::HttpResponse response_;
};

}  // namespace

void run_download(DownloadPage page, DownloadFileParams params, DownloadDone done) {
  // The temporary shared_ptr is released when start returns; from then on the pending callbacks
  // keep the object alive.
  std::make_shared<Download>(std::move(page), std::move(params), std::move(done))->start();
}

}  // namespace velto
