// Find-in-page on a large text page: how long the find script takes to
// collect and highlight 1000 matches, with named highlights and with marks,
// against the engine's own find controller on the same page as a baseline.
//
//   find_in_page_bench [runs]
//
// Prints one line per measurement with the median in milliseconds and the
// ratio against the baseline measured in the same run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "page_scripts/page_scripts.h"

namespace {

constexpr const char* kQuery = "lumen";

std::string large_page() {
  // About 6000 paragraphs of ordinary text; the query occurs twice in every
  // third one, so the scan has to walk a good part of the page to reach
  // 1000 matches and the rest of the page keeps layout busy.
  std::string html = "<!doctype html><html><head><meta charset=utf-8><title>large</title></head><body>";
  for (int i = 0; i < 6000; ++i) {
    html += "<p>Paragraph ";
    html += std::to_string(i);
    html += ": the quick brown fox jumps over the lazy dog while a yard of ";
    html += (i % 3 == 0) ? "Lumen light falls on lumen stones" : "amber light falls on grey stones";
    html += ", and nothing else happens in this sentence at all.</p>";
  }
  html += "</body></html>";
  return html;
}

struct Loop {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  ~Loop() { g_main_loop_unref(loop); }
};

bool wait_for_load(WebKitWebView* view) {
  Loop waiter;
  bool finished = false;
  auto on_changed = +[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* state = static_cast<std::pair<bool*, GMainLoop*>*>(data);
    if (event == WEBKIT_LOAD_FINISHED) {
      *state->first = true;
      g_main_loop_quit(state->second);
    }
  };
  std::pair<bool*, GMainLoop*> state{&finished, waiter.loop};
  gulong id = g_signal_connect(view, "load-changed", G_CALLBACK(on_changed), &state);
  guint timeout = g_timeout_add_seconds(60, +[](gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }, waiter.loop);
  g_main_loop_run(waiter.loop);
  g_signal_handler_disconnect(view, id);
  if (finished) g_source_remove(timeout);
  return finished;
}

// Runs an async function body in the page and returns its numeric result.
std::optional<double> call_number(WebKitWebView* view, const char* body) {
  Loop waiter;
  std::optional<double> result;
  std::pair<std::optional<double>*, GMainLoop*> state{&result, waiter.loop};
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* res, gpointer data) {
        auto* st = static_cast<std::pair<std::optional<double>*, GMainLoop*>*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), res, &error);
        if (value != nullptr) {
          if (jsc_value_is_number(value)) *st->first = jsc_value_to_double(value);
          g_object_unref(value);
        } else {
          std::fprintf(stderr, "[Velto] find bench: script failed: %s\n", error->message);
          g_error_free(error);
        }
        g_main_loop_quit(st->second);
      },
      &state);
  g_main_loop_run(waiter.loop);
  return result;
}

// Time from asking the engine's find controller for the query until it
// reports the matches it highlighted.
std::optional<double> engine_find_ms(WebKitWebView* view) {
  WebKitFindController* finder = webkit_web_view_get_find_controller(view);
  Loop waiter;
  gint64 started = 0;
  gint64 ended = 0;
  guint matches = 0;
  struct State {
    gint64* ended;
    guint* matches;
    GMainLoop* loop;
  } state{&ended, &matches, waiter.loop};
  auto on_found = +[](WebKitFindController*, guint count, gpointer data) {
    auto* st = static_cast<State*>(data);
    *st->ended = g_get_monotonic_time();
    *st->matches = count;
    g_main_loop_quit(st->loop);
  };
  auto on_failed = +[](WebKitFindController*, gpointer data) {
    g_main_loop_quit(static_cast<State*>(data)->loop);
  };
  gulong found_id = g_signal_connect(finder, "found-text", G_CALLBACK(on_found), &state);
  gulong failed_id = g_signal_connect(finder, "failed-to-find-text", G_CALLBACK(on_failed), &state);
  started = g_get_monotonic_time();
  webkit_find_controller_search(finder, kQuery, WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE, 1000);
  g_main_loop_run(waiter.loop);
  g_signal_handler_disconnect(finder, found_id);
  g_signal_handler_disconnect(finder, failed_id);
  webkit_find_controller_search_finish(finder);
  if (ended == 0) return std::nullopt;
  return (ended - started) / 1000.0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// One timed search inside the page: collecting, highlighting and the layout
// that the highlighting forces.  With `marks` the named-highlight support is
// hidden for the duration, so the script wraps the matches instead.
std::string script_search_body(bool marks) {
  std::string body =
      "const hidden = window.Highlight;\n"
      "if (MARKS) window.Highlight = undefined;\n"
      "try {\n"
      "  window.veltoFind.search('');\n"
      "  document.body.getBoundingClientRect();\n"
      "  const started = performance.now();\n"
      "  const state = window.veltoFind.search('QUERY');\n"
      "  document.body.getBoundingClientRect();\n"
      "  const elapsed = performance.now() - started;\n"
      "  if (state.matchCount !== 1000 || !state.truncated) return -1;\n"
      "  return elapsed;\n"
      "} finally {\n"
      "  window.Highlight = hidden;\n"
      "  window.veltoFind.search('');\n"
      "}\n";
  body.replace(body.find("MARKS"), 5, marks ? "true" : "false");
  body.replace(body.find("QUERY"), 5, kQuery);
  return body;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
  gtk_init(&argc, &argv);

  auto find_script = velto::page_scripts::text("find.js");
  if (!find_script) {
    std::fprintf(stderr, "[Velto] find bench: find.js is not embedded\n");
    return 1;
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const char* config = "window.veltoConfig = {\"enable_find\":true};";
  for (const char* source : {config, find_script->c_str()}) {
    WebKitUserScript* script = webkit_user_script_new(
        source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);

  const std::string page = large_page();
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "http://127.0.0.1/");
  if (!wait_for_load(WEBKIT_WEB_VIEW(view))) {
    std::fprintf(stderr, "[Velto] find bench: the page did not load\n");
    return 1;
  }

  std::vector<double> highlights, marks, engine;
  const std::string highlight_body = script_search_body(false);
  const std::string marks_body = script_search_body(true);
  // Marks first: the ranges of named highlights stay registered with the
  // document until they are collected, and would slow every later change.
  for (auto [body, out] : {std::pair{&marks_body, &marks}, std::pair{&highlight_body, &highlights}}) {
    for (int i = 0; i < runs; ++i) {
      auto ms = call_number(WEBKIT_WEB_VIEW(view), body->c_str());
      if (!ms || *ms < 0) {
        std::fprintf(stderr, "[Velto] find bench: a run did not find 1000 matches\n");
        return 1;
      }
      out->push_back(*ms);
    }
  }
  for (int i = 0; i < runs; ++i) {
    auto ms = engine_find_ms(WEBKIT_WEB_VIEW(view));
    if (!ms) {
      std::fprintf(stderr, "[Velto] find bench: the engine found nothing\n");
      return 1;
    }
    engine.push_back(*ms);
  }

  const double base = median(engine);
  std::printf("find-in-page: time to find and highlight 1000 matches on a 6000-paragraph page,\n"
              "median of %d runs; ratio = find script / engine find controller (lower is better)\n",
              runs);
  std::printf("  engine find controller (baseline)  median %8.2f ms\n", base);
  std::printf("  find script, named highlights      median %8.2f ms  script/engine %.2f\n", median(highlights),
              median(highlights) / base);
  std::printf("  find script, marks                 median %8.2f ms  script/engine %.2f\n", median(marks),
              median(marks) / base);
  gtk_widget_destroy(window);
  return 0;
}
