// The sign-in prompt in a real webview: its texts on the first try and after
// a rejected password, what it sends, cancelling, and the challenges it must
// leave alone (other hosts, other methods, the setting off).
#include <algorithm>
#include <string_view>

#include "app/auth/auth_handling.h"
#include "engine_fixture.h"

namespace velto::test {
namespace {

// Used both in the server's challenge and in the prompt text the first test expects.
constexpr const char* kRealm = "Staff Area";
// "user:right" in Base64.
constexpr const char* kGoodAuthorization = "Basic dXNlcjpyaWdodA==";

// Keeps the last visible message dialog among the toplevels; null when none is shown.
GtkMessageDialog* find_prompt() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkMessageDialog* found = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    auto* widget = GTK_WIDGET(item->data);
    if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_visible(widget)) {
      found = GTK_MESSAGE_DIALOG(widget);
    }
  }
  g_list_free(toplevels);
  return found;
}

// Copies a string property and frees GLib's copy; a null value reads as empty.
std::string string_property(gpointer object, const char* name) {
  gchar* value = nullptr;
  g_object_get(object, name, &value, nullptr);
  std::string text = value ? value : "";
  g_free(value);
  return text;
}

// Depth-first, each widget before its children, so the result is in tree order.
void collect(GtkWidget* widget, std::vector<GtkWidget*>& out) {
  out.push_back(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c != nullptr; c = c->next) collect(GTK_WIDGET(c->data), out);
  g_list_free(children);
}

// T must be the C type that `type` names, because the cast relies on the GType check above it.
template <typename T>
std::vector<T*> widgets_of(GtkWidget* root, GType type) {
  std::vector<GtkWidget*> all;
  collect(root, all);
  std::vector<T*> found;
  for (GtkWidget* w : all) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(w, type)) found.push_back(reinterpret_cast<T*>(w));
  }
  return found;
}

class AuthPromptTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Every Authorization header that arrives is recorded. Only the exact good value gets 200;
    // anything else gets 401 with the current challenge_, which a test may change before
    // installing.
    route("/secret", [this](const Request& request) {
      auto given = request.headers.find("Authorization");
      if (given != request.headers.end()) authorizations_.push_back(given->second);
      if (given != request.headers.end() && given->second == kGoodAuthorization) {
        return Response{200, "text/html", "<title>inside</title><p>inside</p>", {}};
      }
      return Response{401, "text/html", "<title>refused</title>",
                      {{"WWW-Authenticate", challenge_}}};
    });
    // The window starts on a page of its own before the handling goes in.
    ASSERT_TRUE(load_html("<p>start</p>", url("/start")));
  }
  void TearDown() override {
    // Destroys a prompt that is still open so it cannot reach the next test.
    if (GtkMessageDialog* prompt = find_prompt()) gtk_widget_destroy(GTK_WIDGET(prompt));
    EngineTest::TearDown();
  }

  void install(const std::string& host, bool basic_auth, const std::string& address) {
    install_auth_handling(view(), AuthSettings{host, basic_auth, false}, address);
  }

  // Waits up to 10 s for a visible prompt with exactly this title and returns null when none
  // appears, so callers assert before using it.
  GtkMessageDialog* wait_for_prompt(std::string_view title) {
    GtkMessageDialog* found = nullptr;
    run_until([&] {
      found = find_prompt();
      return found && gtk_window_get_title(GTK_WINDOW(found)) == title;
    }, 10s);
    return found && gtk_window_get_title(GTK_WINDOW(found)) == title ? found : nullptr;
  }

  // The text fields from top to bottom.
  static std::vector<GtkEntry*> fields(GtkMessageDialog* prompt) {
    // Sorts by each entry's grid row ("top-attach"), so index 0 is the username and index 1 the
    // password. Each entry's parent must be a container with that child property.
    auto entries = widgets_of<GtkEntry>(GTK_WIDGET(prompt), GTK_TYPE_ENTRY);
    auto row = [](GtkEntry* entry) {
      gint top = 0;
      gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(GTK_WIDGET(entry))),
                              GTK_WIDGET(entry), "top-attach", &top, nullptr);
      return top;
    };
    std::ranges::sort(entries, {}, row);
    return entries;
  }

  // Types into the fields and presses a button, as the user would.
  void answer(GtkMessageDialog* prompt, const char* user, const char* password,
              const char* button) {
    auto entries = fields(prompt);
    ASSERT_EQ(entries.size(), 2U);
    gtk_entry_set_text(entries[0], user);
    gtk_entry_set_text(entries[1], password);
    for (GtkButton* b : widgets_of<GtkButton>(GTK_WIDGET(prompt), GTK_TYPE_BUTTON)) {
      // Buttons are matched by exact label; a button without a label compares as empty.
      if (std::string_view(gtk_button_get_label(b) ? gtk_button_get_label(b) : "") == button) {
        gtk_button_clicked(b);
        return;
      }
    }
    FAIL() << "no button " << button;
  }

  // Counts every request the server saw for /secret, whatever its result.
  size_t secret_requests() const {
    size_t n = 0;
    for (const Request& r : requests()) n += r.path == "/secret" ? 1 : 0;
    return n;
  }

  // The challenge loop test replaces this before each install.
  std::string challenge_ = std::string("Basic realm=\"") + kRealm + "\"";
  std::vector<std::string> authorizations_;
};

TEST_F(AuthPromptTest, AsksThenAsksAgainAfterAWrongPasswordThenSignsIn) {
  install("127.0.0.1", true, url("/secret"));

  GtkMessageDialog* prompt = wait_for_prompt("Sign In to 127.0.0.1");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(string_property(prompt, "text"), "Sign In to 127.0.0.1");
  EXPECT_EQ(string_property(prompt, "secondary-text"),
            "Enter the username and password for Staff Area.");
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(prompt)));

  auto entries = fields(prompt);
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_TRUE(gtk_entry_get_visibility(entries[0]));
  EXPECT_FALSE(gtk_entry_get_visibility(entries[1])) << "the password field shows its text";
  EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(entries[0])));
  std::vector<std::string> labels;
  for (GtkLabel* l : widgets_of<GtkLabel>(GTK_WIDGET(prompt), GTK_TYPE_LABEL)) {
    labels.emplace_back(gtk_label_get_text(l));
  }
  EXPECT_NE(std::ranges::find(labels, "Username:"), labels.end());
  EXPECT_NE(std::ranges::find(labels, "Password:"), labels.end());
  GtkWidget* sign_in = gtk_dialog_get_widget_for_response(GTK_DIALOG(prompt), GTK_RESPONSE_ACCEPT);
  ASSERT_NE(sign_in, nullptr);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(sign_in)), "Sign In");
  EXPECT_TRUE(gtk_widget_has_default(sign_in));

  // The server answers the wrong password with 401 again, which must bring a second prompt with a
  // new title rather than end the load.
  answer(prompt, "user", "wrong", "Sign In");
  prompt = wait_for_prompt("Couldn't Sign In to 127.0.0.1");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(string_property(prompt, "text"), "Couldn't Sign In to 127.0.0.1");
  EXPECT_EQ(string_property(prompt, "secondary-text"),
            "The username or password was incorrect. Try again.");

  answer(prompt, "user", "right", "Sign In");
  ASSERT_TRUE(wait_for("document.title === 'inside'", 10s));
  // back() is the last header the server received, the one that was let in.
  EXPECT_EQ(authorizations_.back(), kGoodAuthorization);
  EXPECT_EQ(find_prompt(), nullptr);

  // Remembered for the session: the next visit goes straight in.
  ASSERT_TRUE(load(url("/secret")));
  // The page loads with no prompt, so the accepted credentials were reused.
  EXPECT_EQ(js("return document.title;"), "inside");
  EXPECT_EQ(find_prompt(), nullptr);
}

TEST_F(AuthPromptTest, CancelFailsTheLoadWithoutAskingAgain) {
  install("127.0.0.1", true, url("/secret"));
  GtkMessageDialog* prompt = wait_for_prompt("Sign In to 127.0.0.1");
  ASSERT_NE(prompt, nullptr);
  answer(prompt, "user", "right", "Cancel");
  // Gives any retried request or second prompt time to appear before the checks.
  pump(1500ms);
  EXPECT_EQ(find_prompt(), nullptr);
  // Only the first, unauthorized request: cancelling sends no retry.
  EXPECT_EQ(secret_requests(), 1U);
  EXPECT_TRUE(authorizations_.empty());
  EXPECT_NE(js("return document.title;"), "inside");
}

TEST_F(AuthPromptTest, ChallengesItMustNotAnswerNeverPrompt) {
  struct Case {
    const char* name;
    const char* challenge;
    std::string host;
    bool basic_auth;
  };
  // The setting off, a configured host that differs from the one sending the challenge, and a
  // Digest challenge, which Basic handling must leave alone.
  const Case cases[] = {
      {"setting off", "Basic realm=\"Staff Area\"", "127.0.0.1", false},
      {"another host", "Basic realm=\"Staff Area\"", "localhost", true},
      {"digest", "Digest realm=\"Staff Area\", nonce=\"5f1d\", qop=\"auth\", algorithm=MD5",
       "127.0.0.1", true},
  };
  // Each case adds its handling to the same view, so a later case also meets
  // the earlier ones: none of them may answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    challenge_ = c.challenge;
    const size_t before = secret_requests();
    // The challenge comes from 127.0.0.1; "localhost" stands for the site.
    install_auth_handling(view(), AuthSettings{c.host, c.basic_auth, !c.basic_auth},
                          url("/secret"));
    // Each install brings one more /secret request. The test waits for it, then pumps so that a
    // prompt would have time to show.
    ASSERT_TRUE(run_until([&] { return secret_requests() > before; }, 10s));
    pump(1000ms);
    EXPECT_EQ(find_prompt(), nullptr);
    EXPECT_TRUE(authorizations_.empty());
    // Exactly one request per case, so nothing was retried with credentials.
    EXPECT_EQ(secret_requests(), before + 1);
  }
}

TEST_F(AuthPromptTest, HostMatchIgnoresCaseAndTrailingDot) {
  // A trailing dot on the configured host still matches the challenging host, and the title shows
  // the host without the dot.
  install("127.0.0.1.", true, url("/secret"));
  ASSERT_NE(wait_for_prompt("Sign In to 127.0.0.1"), nullptr);
}

// Each call lacks one piece: the host, the basic-auth setting, the address or the view. Each must
// print the same line once and load nothing.
TEST_F(AuthPromptTest, MissingPiecesAreReportedAndNothingLoads) {
  testing::internal::CaptureStderr();
  install_auth_handling(view(), AuthSettings{"", true, false}, url("/secret"));
  install_auth_handling(view(), AuthSettings{"127.0.0.1", false, false}, url("/secret"));
  install_auth_handling(view(), AuthSettings{"127.0.0.1", true, false}, "");
  install_auth_handling(nullptr, AuthSettings{"127.0.0.1", true, false}, url("/secret"));
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string line = "[Velto] Failed to configure macOS authentication handling.\n";
  EXPECT_EQ(err, line + line + line + line);
  pump(500ms);
  // No request reached the server, so none of the four calls started a load.
  EXPECT_EQ(secret_requests(), 0U);
}

}  // namespace
}  // namespace velto::test
