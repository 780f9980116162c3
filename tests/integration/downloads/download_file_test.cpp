// The download command's work against an in-process HTTP server: headers on
// the wire, redirects, failures with their messages and toasts, and the files
// left on disk.

#include "app/invoke/download_file.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs run_download against local servers. TestServer, built on libsoup, records the path and
// headers of every request as a SeenRequest and answers from per-path handlers made by body() and
// redirect(). CutServer promises a long body and cuts it short. The DownloadFileTest fixture
// passes a DownloadPage whose toast, cookie and folder callbacks write into a shared Outcome, then
// spins the GLib main loop until the completion callback fills in the result. The tests then check
// that result, the toasts, the server's request log and the files in a fresh temporary folder.
struct SeenRequest {
  std::string path;
  std::map<std::string, std::string> headers;
};

// An HTTP server on 127.0.0.1 with a port of the system's choosing.
class TestServer {
 public:
  using Handler = std::function<void(SoupServerMessage*, const std::string& path)>;

  // Listening locally on port 0 with IPv4 only lets the system pick a free port, and url() can
  // then always use 127.0.0.1.
  TestServer() {
    server_ = soup_server_new("server-header", "velto-test", nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      // On failure, port_ stays 0 and no handler is added.
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    GSList* uris = soup_server_get_uris(server_);
    // Only the first URI is read. Each one carries the same chosen port.
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // A null path registers the handler for every request path, and on_request then does its own
    // routing.
    soup_server_add_handler(server_, nullptr, &TestServer::on_request, this, nullptr);
  }
  ~TestServer() { g_object_unref(server_); }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // Routing an existing path again replaces its handler. The redirect test relies on this to
  // lengthen its chain.
  void route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
  const std::vector<SeenRequest>& seen() const { return seen_; }

 private:
  // Every request is logged before routing, including the ones answered with 404.
  static void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                         gpointer data) {
    auto* self = static_cast<TestServer*>(data);
    SeenRequest seen{path, {}};
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(message));
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value)) seen.headers[name] = value;
    self->seen_.push_back(std::move(seen));
    // Lookup uses the exact request path, so any path without a route gets 404.
    auto it = self->routes_.find(path);
    if (it == self->routes_.end()) {
      soup_server_message_set_status(message, 404, nullptr);
      return;
    }
    it->second(message, path);
  }

  SoupServer* server_ = nullptr;
  int port_ = 0;
  std::map<std::string, Handler> routes_;
  std::vector<SeenRequest> seen_;
};

// The content is captured by value, and SOUP_MEMORY_COPY hands libsoup its own copy of the bytes
// for each response.
TestServer::Handler body(std::string content) {
  return [content](SoupServerMessage* message, const std::string&) {
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY,
                                     content.data(), content.size());
  };
}

// Sets any status, with a Location header only when one is given. This lets a route answer with a
// bare 302, or with 404.
TestServer::Handler redirect(unsigned status, std::optional<std::string> location) {
  return [status, location](SoupServerMessage* message, const std::string&) {
    soup_server_message_set_status(message, status, nullptr);
    if (location) {
      soup_message_headers_replace(soup_server_message_get_response_headers(message), "Location",
                                   location->c_str());
    }
  };
}

// A server that promises a long body, sends a little and hangs up.
class CutServer {
 public:
  CutServer() {
    // Up to four connections are handled at once, each on its own worker thread through the run
    // signal.
    service_ = g_threaded_socket_service_new(4);
    GError* error = nullptr;
    auto* address = g_inet_socket_address_new_from_string("127.0.0.1", 0);
    GSocketAddress* effective = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_TCP, nullptr, &effective, &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    } else {
      // The effective address carries the port that the system picked for port 0.
      port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
      g_object_unref(effective);
    }
    g_object_unref(address);
    g_signal_connect(service_, "run", G_CALLBACK(&CutServer::incoming), nullptr);
    g_socket_service_start(service_);
  }
  ~CutServer() {
    g_socket_service_stop(service_);
    g_object_unref(service_);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // Runs on a worker thread for each connection. It needs no server state beyond the connection
  // itself.
  static gboolean incoming(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer) {
    // Read the request head, then answer and close before the body is complete.
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    char buffer[4096];
    std::string head;
    // Reads until the blank line that ends the request head, or until the peer closes or a read
    // fails.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    // The body is announced as 1000000 bytes but only 70000 are sent. Closing the connection then
    // leaves the client short of the body it was promised.
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n" +
        std::string(70000, 'p');
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    g_output_stream_write_all(out, answer.data(), answer.size(), nullptr, nullptr, nullptr);
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }
  GSocketService* service_ = nullptr;
  int port_ = 0;
};

class DownloadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // Two random numbers in the folder name keep each test's folder apart from those of other
    // tests.
    folder_ = fs::temp_directory_path() / ("velto-dl-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload lets cleanup fail without throwing from TearDown.
    fs::remove_all(folder_, ignored);
  }

  // result stays empty until run_download calls back. toasts and cookie_urls keep the order of the
  // calls.
  struct Outcome {
    std::optional<std::expected<std::string, std::string>> result;
    std::vector<std::string> toasts;
    std::vector<std::string> cookie_urls;
  };

  // The callbacks hold the Outcome through a shared_ptr, so they stay valid after start() returns.
  // They read cookie_, folder_ and folder_error_ through this when called, so values changed
  // between start and the call take effect.
  DownloadPage page(const std::shared_ptr<Outcome>& outcome) {
    DownloadPage p;
    p.toast = [outcome](const std::string& text) { outcome->toasts.push_back(text); };
    p.current_url = current_url_;
    p.cookie_header = [outcome, this](const url::Url& target,
                                      std::function<void(std::optional<std::string>)> done) {
      outcome->cookie_urls.push_back(target.href());
      // Answers synchronously with whatever cookie_ holds at that moment.
      done(cookie_);
    };
    // When folder_error_ is set, that text is returned as the error instead of a folder.
    p.download_dir = [this]() -> std::expected<std::string, std::string> {
      if (folder_error_) return std::unexpected(*folder_error_);
      return folder_.string();
    };
    return p;
  }

  // Returns at once. Callers spin the loop themselves, which lets several downloads run side by
  // side.
  std::shared_ptr<Outcome> start(DownloadFileParams params) {
    auto outcome = std::make_shared<Outcome>();
    run_download(page(outcome), std::move(params),
                 [outcome](std::expected<std::string, std::string> r) { outcome->result = std::move(r); });
    return outcome;
  }

  void wait_for(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      g_main_context_iteration(nullptr, TRUE);
    }
    ASSERT_TRUE(condition()) << "timed out";
  }

  std::shared_ptr<Outcome> download(DownloadFileParams params) {
    auto outcome = start(std::move(params));
    wait_for([&] { return outcome->result.has_value(); });
    return outcome;
  }

  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename());
    return names;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // Returns an empty string on success. It reads *o.result, so the download must already have
  // finished.
  static std::string error_of(const Outcome& o) { return o.result->has_value() ? "" : o.result->error(); }

  fs::path folder_;
  std::optional<std::string> folder_error_;
  std::optional<std::string> current_url_;
  std::optional<std::string> cookie_;
  TestServer server_;
};

const std::string kStarted = "Start downloading~";
const std::string kSaved = "Download successful, saved to download directory~";
const std::string kFailed = "Download failed~";
const std::string kCannotSave = "Cannot save to the download directory~";

// The argument fields are, in order: target URL, file name, language, user agent, and page URL.
// The name "../../report.pdf" is saved as report.pdf inside the folder. The Referer keeps the
// query ?x=1 but drops #frag.
TEST_F(DownloadFileTest, SavesTheBodyWithThePagesHeaders) {
  server_.route("/file.bin", body("hello bytes"));
  cookie_ = "session=abc; theme=dark";
  current_url_ = server_.url("/page");
  auto o = download({server_.url("/file.bin"), "../../report.pdf", std::nullopt, "TestAgent/1.0",
                     server_.url("/page?x=1#frag")});
  ASSERT_TRUE(o->result->has_value()) << error_of(*o);
  EXPECT_EQ(files(), std::set<std::string>{"report.pdf"});
  EXPECT_EQ(**o->result, (folder_ / "report.pdf").string());
  EXPECT_EQ(read("report.pdf"), "hello bytes");
  EXPECT_EQ(o->toasts, (std::vector<std::string>{kStarted, kSaved}));
  ASSERT_EQ(server_.seen().size(), 1u);
  const auto& headers = server_.seen()[0].headers;
  EXPECT_EQ(headers.at("Cookie"), "session=abc; theme=dark");
  EXPECT_EQ(headers.at("User-Agent"), "TestAgent/1.0");
  EXPECT_EQ(headers.at("Referer"), server_.url("/page?x=1"));
}

TEST_F(DownloadFileTest, RefererFollowsTheWindowsPageAndTheTargetsOrigin) {
  server_.route("/f", body("x"));
  struct Case {
    std::optional<std::string> current;
    std::optional<std::string> page_url;
    std::string target;
    std::optional<std::string> referer;
  } cases[] = {
      // The page claims another site than the one its window shows.
      {server_.url("/page"), "http://other.test/page", server_.url("/f"), std::nullopt},
      // Another origin (localhost is another host) gets the origin only.
      {server_.url("/page"), server_.url("/deep/page?q"),
       "http://localhost:" + std::to_string(server_.port()) + "/f",
       "http://127.0.0.1:" + std::to_string(server_.port()) + "/"},
      {std::nullopt, server_.url("/page"), server_.url("/f"), std::nullopt},
  };
  for (const auto& c : cases) {
    current_url_ = c.current;
    const std::size_t before = server_.seen().size();
    auto o = download({c.target, "f.txt", std::nullopt, std::nullopt, c.page_url});
    ASSERT_TRUE(o->result->has_value()) << error_of(*o);
    ASSERT_EQ(server_.seen().size(), before + 1);
    const auto& headers = server_.seen().back().headers;
    const auto it = headers.find("Referer");
    EXPECT_EQ(it == headers.end() ? std::nullopt : std::optional(it->second), c.referer)
        << c.page_url.value_or("-");
  }
}

TEST_F(DownloadFileTest, TenRedirectsAreFollowedAndTheEleventhRefused) {
  for (int i = 0; i < 11; ++i) {
    // The handlers at /r0 through /r10 each point to the next path. Even indexes answer 307 and
    // odd ones answer 302.
    server_.route("/r" + std::to_string(i), redirect(i % 2 ? 302 : 307, "/r" + std::to_string(i + 1)));
  }
  // This replaces the /r10 redirect, so /r0 to /r10 is a chain of exactly ten redirects.
  server_.route("/r10", body("end of chain"));
  server_.route("/r11", body("too far"));
  current_url_ = server_.url("/page");
  cookie_ = "c=1";

  auto ok = download({server_.url("/r0"), "chain.txt", std::nullopt, std::nullopt, server_.url("/page")});
  ASSERT_TRUE(ok->result->has_value()) << error_of(*ok);
  EXPECT_EQ(read("chain.txt"), "end of chain");
  // There is one lookup for the first request and one for each of the ten hops.
  EXPECT_EQ(ok->cookie_urls.size(), 11u);  // the cookies are looked up for every hop
  EXPECT_EQ(ok->cookie_urls.back(), server_.url("/r10"));
  // The Referer from the page URL is still sent on the last hop.
  EXPECT_EQ(server_.seen().back().headers.at("Referer"), server_.url("/page"));

  // Now /r10 redirects on to /r11, which makes eleven redirects and goes one past the limit.
  server_.route("/r10", redirect(302, "/r11"));
  auto refused = download({server_.url("/r0"), "chain2.txt", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(error_of(*refused), "Download exceeded 10 redirects");
  EXPECT_EQ(refused->toasts, (std::vector<std::string>{kStarted, kFailed}));
  EXPECT_FALSE(files().contains("chain2.txt"));
}

TEST_F(DownloadFileTest, RequestSideFailuresWithTheirMessages) {
  server_.route("/no-location", redirect(302, std::nullopt));
  server_.route("/to-ftp", redirect(301, "ftp://127.0.0.1/file"));
  server_.route("/gone", redirect(404, std::nullopt));
  struct Case {
    std::string url;
    std::string message;
    std::vector<std::string> toasts;
  } cases[] = {
      {server_.url("/no-location"), "Download failed with HTTP status 302 Found", {kStarted, kFailed}},
      {server_.url("/to-ftp"), "Downloads require an HTTP(S) URL", {kStarted, kFailed}},
      {"file:///etc/passwd", "Downloads require an HTTP(S) URL", {kStarted, kFailed}},
      {server_.url("/gone"), "Download failed with HTTP status 404 Not Found", {kStarted, kFailed}},
      {"http://", "Invalid URL: ", {kStarted}},
      {"relative/path", "Invalid URL: relative URL without a base", {kStarted}},
  };
  for (const auto& c : cases) {
    auto o = download({c.url, "x.bin", std::nullopt, std::nullopt, std::nullopt});
    EXPECT_TRUE(error_of(*o).starts_with(c.message)) << c.url << ": " << error_of(*o);
    EXPECT_EQ(o->toasts, c.toasts) << c.url;
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(DownloadFileTest, ABodyCutMidwayLeavesNoFile) {
  CutServer cut;
  // The transfer stops partway through. The error starts with the chunk failure, no failed toast
  // follows, and no partial file is left.
  auto o = download({cut.url("/big"), "big.bin", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_TRUE(error_of(*o).starts_with("Failed to get chunk: ")) << error_of(*o);
  EXPECT_EQ(o->toasts, (std::vector<std::string>{kStarted}));
  EXPECT_TRUE(files().empty());
}

TEST_F(DownloadFileTest, AnExistingFileIsNeverOverwritten) {
  server_.route("/report.pdf", body("new"));
  // report.pdf and report-1.pdf are already taken, so the new body must land in report-2.pdf while
  // both old files stay untouched.
  std::ofstream(folder_ / "report.pdf") << "old";
  std::ofstream(folder_ / "report-1.pdf") << "old 1";
  auto o = download({server_.url("/report.pdf"), "report.pdf", std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(o->result->has_value()) << error_of(*o);
  EXPECT_EQ(read("report.pdf"), "old");
  EXPECT_EQ(read("report-1.pdf"), "old 1");
  EXPECT_EQ(read("report-2.pdf"), "new");
}

TEST_F(DownloadFileTest, TwentyConcurrentDownloadsOfOneNameGetTwentyFiles) {
  std::set<std::string> expected_contents;
  std::vector<std::shared_ptr<Outcome>> outcomes;
  for (int i = 0; i < 20; ++i) {
    // Each body is over 200000 bytes and starts with its own index, so every one is distinct. This
    // makes the transfers overlap.
    const std::string content = "content of download " + std::to_string(i) + std::string(200000, 'a' + i % 26);
    expected_contents.insert(content);
    server_.route("/same" + std::to_string(i), body(content));
  }
  for (int i = 0; i < 20; ++i) {
    outcomes.push_back(start({server_.url("/same" + std::to_string(i)), "same.txt", std::nullopt,
                              std::nullopt, std::nullopt}));
  }
  wait_for([&] {
    return std::ranges::all_of(outcomes, [](const auto& o) { return o->result.has_value(); });
  });
  for (const auto& o : outcomes) EXPECT_TRUE(o->result->has_value()) << error_of(*o);
  const auto names = files();
  EXPECT_EQ(names.size(), 20u);
  std::set<std::string> contents;
  for (const auto& name : names) contents.insert(read(name));
  // Twenty names holding exactly the twenty bodies show that each download got its own file and
  // was written whole.
  EXPECT_EQ(contents, expected_contents);
}

TEST_F(DownloadFileTest, FolderFailuresShowTheCannotSaveToast) {
  folder_error_ = "Cannot create download directory /nowhere: Permission denied";
  auto o = download({server_.url("/f"), "f", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(error_of(*o), *folder_error_);
  EXPECT_EQ(o->toasts, (std::vector<std::string>{kStarted, kCannotSave}));
  // A folder error ends the download before any request, and its text is returned unchanged.
  EXPECT_TRUE(server_.seen().empty());
}

TEST_F(DownloadFileTest, AFileThatCannotBeCreatedIsReported) {
  server_.route("/f", body("x"));
  // The folder vanished after it was resolved: creation fails for another
  // reason than a taken name, and no other name is tried.
  const fs::path resolved = folder_;
  // download_dir reads folder_ when it is called, so this points the download at a missing
  // subfolder. Restoring folder_ afterwards lets TearDown remove the real folder.
  folder_ = folder_ / "gone";
  auto o = download({server_.url("/f"), "f.txt", std::nullopt, std::nullopt, std::nullopt});
  folder_ = resolved;
  EXPECT_TRUE(error_of(*o).starts_with("Failed to create file: ")) << error_of(*o);
  EXPECT_EQ(o->toasts, (std::vector<std::string>{kStarted, kCannotSave}));
  EXPECT_TRUE(files().empty());
}

TEST_F(DownloadFileTest, NoFreeNameAfterAHundredTries) {
  // The largest number a name can carry: there is no next name to try.
  const std::string name = "full-4294967295.bin";
  std::ofstream(folder_ / name) << "kept";
  server_.route("/f", body("new"));
  auto o = download({server_.url("/f"), name, std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(error_of(*o), "Failed to create file: no free download filename");
  EXPECT_EQ(o->toasts, (std::vector<std::string>{kStarted, kCannotSave}));
  // The existing file keeps its content, and no other file is created beside it.
  EXPECT_EQ(read(name), "kept");
  EXPECT_EQ(files(), std::set<std::string>{name});
}

TEST_F(DownloadFileTest, ThePagesLanguageChoosesTheToastTexts) {
  server_.route("/f", body("x"));
  // The language field set to zh-TW switches both toasts to Chinese texts.
  auto o = download({server_.url("/f"), "f.txt", "zh-TW", std::nullopt, std::nullopt});
  ASSERT_TRUE(o->result->has_value());
  EXPECT_EQ(o->toasts, (std::vector<std::string>{"开始下载中~", "下载成功，已保存到下载目录~"}));
}

}  // namespace
}  // namespace velto
