// Downloads in the page: which addresses are files, how they are named, who
// saves them (the native command or the webview, also when the command is
// refused), the error notice, and the page context menu.
#include "engine_fixture.h"

#include <regex>

namespace velto::test {
namespace {

// Matches the time stamp in generated names: date, "T", hours, minutes, seconds and milliseconds
// joined by dashes, then "Z"; it is embedded in the expected-name regexes so names can be checked
// without knowing the moment.
constexpr const char* kStamp = R"(\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}-\d{3}Z)";

class DownloadTest : public EngineTest {
 protected:
  // The two routes serve short fixed bodies with matching MIME types; the tests only need the
  // addresses to answer.
  void SetUp() override {
    EngineTest::SetUp();
    route("/files/report.zip", "application/zip", "PK");
    route("/img/bg.png", "image/png", "png");
  }

  // The handler is disconnected only when one was connected and the view still exists; the
  // dark-theme preference is reset because GTK settings are shared by the whole process and one
  // test turns it on.
  void TearDown() override {
    if (view() != nullptr && started_id_ != 0) g_signal_handler_disconnect(webkit_web_view_get_context(view()), started_id_);
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
    EngineTest::TearDown();
  }

  // Downloads the webview itself starts (the path the window's download
  // handler saves); each one is cancelled at once, only its address kept.
  void watch_webview_downloads() {
    // The unary + turns the captureless lambda into a plain function pointer that G_CALLBACK
    // accepts; this is passed as user data and cast back inside.
    started_id_ = g_signal_connect(webkit_web_view_get_context(view()), "download-started",
                                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer self) {
                                     auto* t = static_cast<DownloadTest*>(self);
                                     WebKitURIRequest* request = webkit_download_get_request(download);
                                     t->webview_downloads_.push_back(webkit_uri_request_get_uri(request));
                                     // Cancelling stops the transfer at once, so the test keeps
                                     // only the request address.
                                     webkit_download_cancel(download);
                                   }),
                                   this);
  }

  // Opens the page context menu on an element as a right click would.
  Json context_menu_on(const std::string& element, double x = 40, double y = 40) {
    // Dispatches a synthetic, cancelable contextmenu event at the given client point; it returns
    // whether the page prevented the default and, when the page's own menu is visible, its child
    // labels, with null when the menu is missing or hidden.
    return js("const el = " + element + ";"
              "const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: " +
              std::to_string(x) + ", clientY: " + std::to_string(y) + ", button: 2});"
              "el.dispatchEvent(e);"
              "const m = document.getElementById('velto-context-menu');"
              "return {prevented: e.defaultPrevented,"
              " items: m && m.style.display !== 'none' ? [...m.children].map(c => c.textContent) : null};");
  }

  // Finds the menu child by exact label; Json(label).dump() yields a quoted, escaped literal that
  // is valid JavaScript.
  bool click_menu_item(const std::string& label) {
    return click_element("[...document.getElementById('velto-context-menu').children].find(c => c.textContent === " +
                         Json(label).dump() + ")");
  }

  // Filled by the download-started handler; tests clear it between cases.
  std::vector<std::string> webview_downloads_;
  // Zero means no handler is connected, which TearDown checks.
  gulong started_id_ = 0;
};

TEST_F(DownloadTest, DownloadableFileTable) {
  html("/", "<p>files</p>");
  ASSERT_TRUE(load("/"));
  struct Case {
    std::string url;
    bool download;
  };
  // An extension alone makes a file for types such as zip, pdf (any case), tar.gz and woff2, while
  // image and video extensions stay false even with download or attachment flags; a bare
  // attachment or download query makes an extensionless address a file, a "download" path segment
  // counts but "downloads" does not, and json, js, a dotted version segment, text that is not an
  // address and the empty string give false.
  const std::vector<Case> cases = {
      {url_b("/files/setup.zip"), true},
      {"https://example.test/Report.PDF", true},
      {"https://example.test/archive.tar.gz", true},
      {"https://example.test/font.woff2", true},
      {"https://example.test/photo.png?download=1", false},
      {"https://example.test/clip.mp4?attachment", false},
      {"https://example.test/export?attachment", true},
      {"https://example.test/export?attachment=report", true},
      {"https://example.test/export?download", true},
      {"https://example.test/downloads/latest", false},
      {"https://example.test/app/download/latest", true},
      {"https://example.test/data.json", false},
      {"https://example.test/app.js", false},
      {"https://example.test/v1.2/readme", false},
      {"not a url", false},
      {"", false},
  };
  Json urls = Json::array();
  for (const auto& c : cases) urls.push_back(c.url);
  Json answers = js("return " + urls.dump() + ".map(u => isDownloadableFile(u));");
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(answers[i], cases[i].download) << cases[i].url;
  // Non-string inputs give false rather than throwing.
  EXPECT_EQ(js("return [isDownloadableFile(null), isDownloadableFile(undefined), isDownloadableFile({})];"),
            Json::array({false, false, false}));
  // getExtension takes the text after the last dot of the whole address, even across a slash
  // ("b/c"), lowercases it, and returns "" when there is no dot.
  EXPECT_EQ(js("return [getExtension('https://x.test/a.b/c'), getExtension('https://x.test/A.ZIP'), getExtension('nope')];"),
            Json::array({"b/c", "zip", ""}));
}

TEST_F(DownloadTest, FileNamesFromAddresses) {
  html("/", "<p>names</p>");
  ASSERT_TRUE(load("/"));
  const std::string stamp = kStamp;
  // Expected names are regexes, hence the escaped dots. Percent-escapes are decoded only when the
  // result is a usable name: an encoded slash, a newline and invalid UTF-8 keep the raw text,
  // while valid UTF-8 is decoded. Data URLs and addresses without a usable name become "image-"
  // plus the stamp, with the extension taken from the MIME type (jpeg gives jpg), a format query
  // or a type word in the path, and png otherwise.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://x.test/docs/my%20report.pdf", "my report\\.pdf"},
      {"https://x.test/docs/a%2Fb.pdf", "a%2Fb\\.pdf"},
      {"https://x.test/docs/bad%0Aname.txt", "bad%0Aname\\.txt"},
      {"https://x.test/docs/broken%E0%A4.txt", "broken%E0%A4\\.txt"},
      {"https://x.test/docs/%E6%8A%A5%E5%91%8A.docx", "\u62a5\u544a\\.docx"},
      // An encoded SVG's payload has dots but is no name.
      {"data:image/svg+xml,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%20width%3D%221.5%22%2F%3E",
       "image-" + stamp + "\\.svg"},
      {"data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg'/>", "image-" + stamp + "\\.svg"},
      {"data:image/jpeg;base64,/9j/4AAQSkZJRg==", "image-" + stamp + "\\.jpg"},
      {"data:image/png,abc", "image-" + stamp + "\\.png"},
      {"https://x.test/render?format=webp", "image-" + stamp + "\\.webp"},
      {"https://x.test/render/photo-jpeg", "image-" + stamp + "\\.jpg"},
      {"https://x.test/render/", "image-" + stamp + "\\.png"},
      {"::not a url::", "image-" + stamp + "\\.png"},
  };
  Json urls = Json::array();
  for (const auto& c : cases) urls.push_back(c.first);
  Json names = js("return " + urls.dump() + ".map(u => getFilenameFromUrl(u));");
  for (size_t i = 0; i < cases.size(); ++i) {
    // regex_match requires the whole name to match the pattern, not just part of it.
    EXPECT_TRUE(std::regex_match(names[i].get<std::string>(), std::regex(cases[i].second)))
        << cases[i].first << " gave " << names[i];
  }
}

TEST_F(DownloadTest, LinkToAFileOnAnotherHostIsDownloadedNotOpened) {
  // The first link points to the second host; the second is same-origin and has a download
  // attribute that renames the file.
  html("/", "<a id=zip href='" + url_b("/files/setup.zip") + "'>zip</a>"
            "<a id=named download='notes.txt' href='/files/report.zip'>named</a>");
  ASSERT_TRUE(load("/"));
  const std::string page = current_uri();
  ASSERT_TRUE(click_element("document.getElementById('zip')"));
  ASSERT_TRUE(wait_for_shell_call("download_file"));
  // The command's fields arrive wrapped in a params object and must carry the page's own language,
  // user agent and address.
  Json params = shell_calls("download_file")[0].args["params"];
  EXPECT_EQ(params["url"], url_b("/files/setup.zip"));
  EXPECT_EQ(params["filename"], "setup.zip");
  EXPECT_EQ(params["language"], js("return navigator.language;"));
  EXPECT_EQ(params["user_agent"], js("return navigator.userAgent;"));
  EXPECT_EQ(params["page_url"], page);

  ASSERT_TRUE(click_element("document.getElementById('named')"));
  // The count of 2 waits for the second download_file call rather than returning on the first.
  ASSERT_TRUE(wait_for_shell_call("download_file", 2));
  EXPECT_EQ(shell_calls("download_file")[1].args["params"]["filename"], "notes.txt");
  // A short pause, then the page must neither have asked the shell to open the link nor navigated
  // away.
  pump(100ms);
  EXPECT_TRUE(shell_calls("plugin:shell|open").empty());
  EXPECT_EQ(current_uri(), page);
}

TEST_F(DownloadTest, RefusedCommandFallsBackToTheWebviewSilently) {
  // A capturing click listener on the document records the download attribute of any clicked
  // anchor, which reveals the fallback's temporary link.
  html("/", "<p>page</p><script>window.clicked = [];"
            "document.addEventListener('click', e => { if (e.target.tagName === 'A') clicked.push(e.target.download); }, true);"
            "</script>");
  ASSERT_TRUE(load("/"));
  watch_webview_downloads();
  struct Case {
    const char* rejection;
    bool fallback;
  };
  // Only a refusal containing "download_file not allowed" as a whole phrase falls back; a refusal
  // for another command, a longer word after "allowed" and a real download error raise the error
  // notice instead.
  for (const Case& c : {Case{"Command download_file not allowed by ACL", true}, Case{"download_file not allowed", true},
                        Case{"Command set_zoom not allowed by ACL", false},
                        Case{"Command download_file not allowedness", false},
                        Case{"Download failed: HTTP 404", false}}) {
    SCOPED_TRACE(c.rejection);
    answer("download_file", ShellAnswer::reject(c.rejection));
    clear_shell_calls();
    webview_downloads_.clear();
    // Each case calls downloadFile directly with a same-origin address and the name report.zip.
    js("window.clicked = []; await downloadFile(" + Json(url("/files/report.zip")).dump() + ", 'report.zip');");
    if (c.fallback) {
      ASSERT_TRUE(run_until([&] { return !webview_downloads_.empty(); }, 5s));
      EXPECT_EQ(webview_downloads_[0], url("/files/report.zip"));
      // The fallback clicks one temporary anchor carrying the file name and removes it afterwards,
      // so no anchor is left in the page.
      EXPECT_EQ(js("return clicked;"), Json::array({"report.zip"}));
      EXPECT_EQ(js("return document.querySelectorAll('a').length;"), 0);
      pump(100ms);
      // The fallback is silent: no notification is sent.
      EXPECT_TRUE(shell_calls("send_notification").empty());
    } else {
      // Cases that do not fall back send a notification and start no webview download.
      ASSERT_TRUE(wait_for_shell_call("send_notification"));
      Json params = shell_calls("send_notification")[0].args["params"];
      EXPECT_EQ(params["title"], "Download Error");
      EXPECT_EQ(params["body"], "Download failed: report.zip");
      EXPECT_TRUE(webview_downloads_.empty());
    }
  }
  // The console error must have been logged by at least one of the failing cases; it is checked
  // once, after the loop.
  EXPECT_TRUE(console_has("error", "Failed to download file: report.zip"));
}

TEST_F(DownloadTest, ChineseLanguageSwitchesTheErrorAndTheMenu) {
  // The added script replaces navigator.language in the page with a Chinese-region English locale.
  add_script("Object.defineProperty(navigator, 'language', {get: () => 'en-HK'});");
  answer("download_file", ShellAnswer::reject("Download failed: timeout"));
  html("/", "<a id=l href='/files/report.zip'>file</a>");
  ASSERT_TRUE(load("/"));
  // Chinese is chosen by the language code zh or by the region CN, HK or TW, whatever the
  // language; the empty string gives false.
  EXPECT_EQ(js("return ['zh', 'zh-CN', 'en-HK', 'en-TW', 'fr-CN', 'en-US', 'de', ''].map(l => isChineseLanguage(l));"),
            Json::array({true, true, true, true, true, false, false, false}));
  // With no argument, isChineseLanguage reads navigator.language, which is overridden here.
  EXPECT_EQ(js("return isChineseLanguage();"), true);
  js("await downloadFile('" + url("/files/report.zip") + "', 'report.zip');");
  ASSERT_TRUE(wait_for_shell_call("send_notification"));
  Json params = shell_calls("send_notification")[0].args["params"];
  // The notice title and body, and the three menu labels below, must be the Chinese texts instead
  // of the English ones.
  EXPECT_EQ(params["title"], "\u4e0b\u8f7d\u9519\u8bef");
  EXPECT_EQ(params["body"], "\u4e0b\u8f7d\u5931\u8d25: report.zip");
  EXPECT_EQ(context_menu_on("document.getElementById('l')")["items"],
            Json::array({"\u4e0b\u8f7d\u6587\u4ef6", "\u590d\u5236\u5730\u5740", "\u6d4f\u89c8\u5668\u6253\u5f00"}));
}

TEST_F(DownloadTest, NativeDownloadSwitchKeepsSameOriginFilesInTheWebview) {
  html("/", "<p>page</p>");
  ASSERT_TRUE(load("/"));
  watch_webview_downloads();
  // With veltoNativeDownloads set, a same-origin address is still saved by the webview and does
  // not call the command.
  js("window.veltoNativeDownloads = true; await downloadFile('/files/report.zip', 'report.zip');");
  ASSERT_TRUE(run_until([&] { return !webview_downloads_.empty(); }, 5s));
  EXPECT_TRUE(shell_calls("download_file").empty());
  js("await downloadFile(" + Json(url_b("/files/report.zip")).dump() + ", 'report.zip');");
  // A second-host address goes through the command, and the call is recorded by the time the
  // awaited call returns.
  EXPECT_EQ(shell_calls("download_file").size(), 1u);
}

TEST_F(DownloadTest, ContextMenuOffersWhatIsUnderThePointer) {
  html("/",
       "<p id=text>plain text</p>"
       "<a id=imglink href='/page'><img id=img src='/img/bg.png' width=40 height=40></a>"
       "<a id=zip href='/files/report.zip'>zip</a> <a id=page href='/other'>page</a>"
       "<video id=video><source src='/media/clip.mp4'></video>"
       "<div id=bg style=\"background-image: url('/img/bg.png')\"><span id=inner>inside</span></div>"
       "<img id=empty>");
  ASSERT_TRUE(load("/"));
  const Json media = Json::array({"Download Image", "Copy Address", "Open in Browser"});
  const Json link = Json::array({"Copy Address", "Open in Browser"});
  struct Case {
    const char* element;
    Json items;
  };
  // An image inside a link shows the image menu rather than the link menu; a plain link offers
  // only copy and open; a CSS background image counts for its element and for its children; plain
  // text and an img without src show no menu.
  const std::vector<Case> cases = {
      {"document.getElementById('img')", media},
      {"document.getElementById('zip')", Json::array({"Download File", "Copy Address", "Open in Browser"})},
      {"document.getElementById('page')", link},
      {"document.getElementById('video')", Json::array({"Download Video", "Copy Address", "Open in Browser"})},
      {"document.getElementById('bg')", media},
      {"document.getElementById('inner')", media},
      {"document.getElementById('text')", nullptr},
      {"document.getElementById('empty')", nullptr},
  };
  for (const auto& c : cases) {
    // Any menu left from the previous case is hidden first, so a visible menu can only come from
    // this event.
    js("const m = document.getElementById('velto-context-menu'); if (m) m.style.display = 'none';");
    Json shown = context_menu_on(c.element);
    EXPECT_EQ(shown["items"], c.items) << c.element;
    // The page prevents the native menu exactly when it shows its own.
    EXPECT_EQ(shown["prevented"], !c.items.is_null()) << c.element;
  }
  // Only one menu element ever exists.
  EXPECT_EQ(js("return document.querySelectorAll('#velto-context-menu').length;"), 1);
}

TEST_F(DownloadTest, ContextMenuActions) {
  html("/", "<a id=zip href='/files/report.zip'>zip</a>"
            "<div id=bg style=\"width:50px;height:50px;background-image: url('/img/bg.png')\"></div>"
            "<img id=data src='data:image/png;base64,iVBORw0KGgo=' width=10 height=10>");
  ASSERT_TRUE(load("/"));
  watch_webview_downloads();

  context_menu_on("document.getElementById('zip')");
  // Open in Browser passes the absolute address to the shell and hides the menu.
  ASSERT_TRUE(click_menu_item("Open in Browser"));
  ASSERT_TRUE(wait_for_shell_call("plugin:shell|open"));
  EXPECT_EQ(shell_calls("plugin:shell|open")[0].args, (Json{{"path", url("/files/report.zip")}}));
  EXPECT_EQ(js("return document.getElementById('velto-context-menu').style.display;"), "none");

  context_menu_on("document.getElementById('zip')");
  ASSERT_TRUE(click_menu_item("Download File"));
  ASSERT_TRUE(wait_for_shell_call("download_file"));
  EXPECT_EQ(shell_calls("download_file")[0].args["params"]["url"], url("/files/report.zip"));
  EXPECT_EQ(shell_calls("download_file")[0].args["params"]["filename"], "report.zip");

  // A relative background image is made absolute before it is downloaded.
  context_menu_on("document.getElementById('bg')");
  ASSERT_TRUE(click_menu_item("Download Image"));
  ASSERT_TRUE(wait_for_shell_call("download_file", 2));
  // The file name comes from the last path segment of the absolute address.
  EXPECT_EQ(shell_calls("download_file")[1].args["params"]["url"], url("/img/bg.png"));
  EXPECT_EQ(shell_calls("download_file")[1].args["params"]["filename"], "bg.png");

  // Data images never travel through the command.
  context_menu_on("document.getElementById('data')");
  ASSERT_TRUE(click_menu_item("Download Image"));
  ASSERT_TRUE(run_until([&] { return !webview_downloads_.empty(); }, 5s));
  // rfind at position 0 returning 0 checks that the address starts with the data prefix.
  EXPECT_EQ(webview_downloads_[0].rfind("data:image/png", 0), 0u);
  // The count stays at 2, showing the data image did not use the command.
  EXPECT_EQ(shell_calls("download_file").size(), 2u);

  // The X clipboard is shared by every test in the session, so the page's
  // clipboard interface is recorded here instead of written for real.
  js("navigator.clipboard.writeText = text => { window.copied = text; return Promise.resolve(); };");
  context_menu_on("document.getElementById('zip')");
  ASSERT_TRUE(click_menu_item("Copy Address"));
  ASSERT_TRUE(wait_for("document.getElementById('velto-context-menu').style.display === 'none'"));
  EXPECT_EQ(js("return window.copied;"), url("/files/report.zip"));
  // An action that fails still closes the menu.
  js("navigator.clipboard.writeText = () => { throw new TypeError('no clipboard here'); };");
  context_menu_on("document.getElementById('zip')");
  ASSERT_TRUE(click_menu_item("Copy Address"));
  EXPECT_TRUE(wait_for("document.getElementById('velto-context-menu').style.display === 'none'"));

  // Escape and a click elsewhere hide the menu.
  context_menu_on("document.getElementById('zip')");
  // press_key sends a real Escape; click_at then clicks a point outside the menu.
  press_key(GDK_KEY_Escape);
  EXPECT_TRUE(wait_for("document.getElementById('velto-context-menu').style.display === 'none'"));
  context_menu_on("document.getElementById('zip')");
  click_at(500, 500);
  EXPECT_TRUE(wait_for("document.getElementById('velto-context-menu').style.display === 'none'"));
}

TEST_F(DownloadTest, ContextMenuStaysInsideTheViewport) {
  html("/", "<a id=zip href='/files/report.zip'>zip</a>");
  ASSERT_TRUE(load("/"));
  const std::string box =
      "const m = document.getElementById('velto-context-menu'); const r = m.getBoundingClientRect();"
      "return [Math.round(r.left), Math.round(r.top), Math.round(r.right), Math.round(r.bottom),"
      " innerWidth, innerHeight];";
  // At (30, 40) the menu's top-left corner lands exactly on the pointer.
  context_menu_on("document.getElementById('zip')", 30, 40);
  Json at = js(box);
  EXPECT_EQ(at[0], 30);
  EXPECT_EQ(at[1], 40);
  const int width = js("return innerWidth;").get<int>();
  const int height = js("return innerHeight;").get<int>();
  // Ten pixels from the bottom-right corner the menu no longer fits, so it is moved to end at the
  // pointer, with its right and bottom edges on the point.
  context_menu_on("document.getElementById('zip')", width - 10, height - 10);
  Json flipped = js(box);
  EXPECT_EQ(flipped[2], width - 10) << flipped;
  EXPECT_EQ(flipped[3], height - 10) << flipped;
}

TEST_F(DownloadTest, ContextMenuLookInBothThemes) {
  html("/", "<a id=zip href='/files/report.zip'>zip</a>");
  ASSERT_TRUE(load("/"));
  // The hover colour is read from the inline style right after mouseenter, and after mouseleave
  // the inline background must be transparent again.
  const std::string read =
      "const m = document.getElementById('velto-context-menu'); const s = getComputedStyle(m);"
      "const item = m.children[0]; item.dispatchEvent(new MouseEvent('mouseenter'));"
      "const hover = item.style.backgroundColor;"  // computed lags behind the transition
      "item.dispatchEvent(new MouseEvent('mouseleave'));"
      "const i = getComputedStyle(item);"
      "return {background: s.backgroundColor, border: s.borderTopWidth + ' ' + s.borderTopStyle + ' ' + s.borderTopColor,"
      " color: s.color, shadow: s.boxShadow, hover: hover, after: item.style.backgroundColor, position: s.position,"
      " radius: s.borderTopLeftRadius, padding: s.paddingTop + ' ' + s.paddingLeft, minWidth: s.minWidth,"
      " fontSize: s.fontSize, z: s.zIndex, select: s.webkitUserSelect,"
      " item: [i.paddingTop, i.paddingLeft, i.cursor, i.fontWeight, i.whiteSpace, i.borderTopLeftRadius,"
      "        i.marginTop, i.marginLeft]};";
  context_menu_on("document.getElementById('zip')");
  Json light = js(read);
  EXPECT_EQ(light["background"], "rgb(255, 255, 255)");
  EXPECT_EQ(light["border"], "1px solid rgb(224, 224, 224)");
  EXPECT_EQ(light["color"], "rgb(51, 51, 51)");
  EXPECT_EQ(light["shadow"], "rgba(0, 0, 0, 0.15) 0px 4px 16px 0px");
  EXPECT_EQ(light["hover"], "rgb(208, 208, 208)");
  EXPECT_EQ(light["after"], "transparent");
  EXPECT_EQ(light["position"], "fixed");
  EXPECT_EQ(light["radius"], "6px");
  EXPECT_EQ(light["padding"], "4px 0px");
  EXPECT_EQ(light["minWidth"], "120px");
  EXPECT_EQ(light["fontSize"], "13px");
  EXPECT_EQ(light["z"], "999999");
  EXPECT_EQ(light["select"], "none");
  EXPECT_EQ(light["item"], Json::array({"8px", "16px", "pointer", "400", "nowrap", "3px", "2px", "4px"}));

  // Turning on the GTK dark preference switches prefers-color-scheme in the page; TearDown turns
  // it off again for the tests that follow.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  // Waiting for the media query ensures the menu is not read before the switch takes effect.
  ASSERT_TRUE(wait_for("matchMedia('(prefers-color-scheme: dark)').matches"));
  // The menu is opened again so it is styled with the dark colours.
  context_menu_on("document.getElementById('zip')");
  Json dark = js(read);
  EXPECT_EQ(dark["background"], "rgb(45, 45, 45)");
  EXPECT_EQ(dark["border"], "1px solid rgb(64, 64, 64)");
  EXPECT_EQ(dark["color"], "rgb(255, 255, 255)");
  EXPECT_EQ(dark["shadow"], "rgba(0, 0, 0, 0.4) 0px 4px 16px 0px");
  EXPECT_EQ(dark["hover"], "rgb(64, 64, 64)");
}

}  // namespace
}  // namespace velto::test
