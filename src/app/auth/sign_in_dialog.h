#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "app/auth/challenge_rules.h"

namespace velto {

struct SignInEntry {
  std::string user;
  std::string password;
};

// The sign-in prompt: a modal dialog over `parent` (may be null) with the
// texts, a user name field, a password field that hides its text, and the
// buttons "Sign In" (the default) and "Cancel".  It calls `done` once, with
// what was entered, or with nothing when the user cancels or closes it, and
// then destroys itself.  The returned dialog is already shown; destroying it
// from outside calls nothing.
GtkWidget* show_sign_in_dialog(GtkWindow* parent, const SignInTexts& texts,
                               std::function<void(std::optional<SignInEntry>)> done);

}  // namespace velto
