#include "shell/log_prefix.h"

#include <glib.h>

#include <cstdio>

namespace velto::shell {

namespace {

GLogWriterOutput write_prefixed(GLogLevelFlags level, const GLogField* fields, gsize count,
                                gpointer) {
  const char* domain = nullptr;
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0) {
      domain = static_cast<const char*>(fields[i].value);
    }
  }
  // Debug and info messages stay quiet unless G_MESSAGES_DEBUG asks for them.
  if (g_log_writer_default_would_drop(level, domain)) return G_LOG_WRITER_HANDLED;
  // Started by systemd (a user service, a session launcher), standard error
  // is the journal: it gets the structured fields, priority included, and
  // the journal adds its own prefixes.
  static const bool stderr_is_journal = g_log_writer_is_journald(fileno(stderr));
  if (stderr_is_journal &&
      g_log_writer_journald(level, fields, count, nullptr) == G_LOG_WRITER_HANDLED) {
    return G_LOG_WRITER_HANDLED;
  }
  g_autofree char* text = g_log_writer_format_fields(level, fields, count, FALSE);
  // GLib's format starts warnings and criticals on a fresh line; the prefix
  // already does.
  const char* start = text;
  while (*start == '\n') ++start;
  std::fprintf(stderr, "[Velto] %s\n", start);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_log_prefix() { g_log_set_writer_func(&write_prefixed, nullptr, nullptr); }

}  // namespace velto::shell
