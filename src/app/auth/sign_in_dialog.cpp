/*
 * Builds a GTK message dialog that asks for a user name and a password. Helper functions create
 * the labelled fields in a grid, pack it under the message texts and add the two buttons. The
 * dialog's response handler reads the entries, destroys the dialog, and only then calls the
 * caller's callback. The entry pointers that the field builder returns are borrowed from widgets
 * the dialog owns, so they are valid only until the dialog is destroyed.
 */
#include "app/auth/sign_in_dialog.h"

#include "shell/signal.h"

namespace velto {

namespace {

// Sizes in pixels, after the prompt of the system's own browser: a 320 x 70
// field area with 72-wide labels and 216 x 28 fields, and 34-high buttons.
constexpr int kLabelWidth = 72;
constexpr int kLabelHeight = 18;
constexpr int kFieldWidth = 216;
constexpr int kFieldHeight = 28;
constexpr int kButtonHeight = 34;
constexpr int kAreaWidth = 320;
constexpr int kEdge = 4;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 6;

GtkWidget* field_label(const char* text) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
  gtk_widget_set_size_request(label, kLabelWidth, kLabelHeight);
  return label;
}

// Pressing Enter in either entry triggers the dialog's default response, which add_buttons sets to
// Sign In.
GtkEntry* field(bool hides_text) {
  auto* entry = GTK_ENTRY(gtk_entry_new());
  gtk_widget_set_size_request(GTK_WIDGET(entry), kFieldWidth, kFieldHeight);
  gtk_entry_set_activates_default(entry, TRUE);
  if (hides_text) {
    gtk_entry_set_visibility(entry, FALSE);
    gtk_entry_set_input_purpose(entry, GTK_INPUT_PURPOSE_PASSWORD);
  }
  return entry;
}

// Both pointers are unowned; the grid, and through it the dialog, owns the entries.
struct Fields {
  GtkEntry* user;
  GtkEntry* password;
};

Fields add_fields(GtkWidget* dialog) {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_column_spacing(GTK_GRID(grid), kColumnGap);
  gtk_grid_set_row_spacing(GTK_GRID(grid), kRowGap);
  gtk_widget_set_margin_start(grid, kEdge);
  gtk_widget_set_margin_top(grid, kEdge);
  gtk_widget_set_margin_bottom(grid, kEdge);
  gtk_widget_set_size_request(grid, kAreaWidth, -1);

  Fields fields{field(false), field(true)};
  gtk_grid_attach(GTK_GRID(grid), field_label("Username:"), 0, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), GTK_WIDGET(fields.user), 1, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), field_label("Password:"), 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), GTK_WIDGET(fields.password), 1, 1, 1, 1);
  gtk_widget_show_all(grid);

  // Packing into the message area places the fields below the message texts, inside the dialog's
  // content.
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  gtk_box_pack_start(GTK_BOX(area), grid, FALSE, FALSE, 0);
  return fields;
}

void add_buttons(GtkDialog* dialog) {
  // The default button sits at the trailing end, as on every desktop's
  // sign-in prompt; Cancel before it.
  GtkWidget* cancel = gtk_dialog_add_button(dialog, "Cancel", GTK_RESPONSE_CANCEL);
  GtkWidget* sign_in = gtk_dialog_add_button(dialog, "Sign In", GTK_RESPONSE_ACCEPT);
  for (GtkWidget* button : {cancel, sign_in}) gtk_widget_set_size_request(button, -1, kButtonHeight);
  // Marking Sign In as able to be default lets the default response below make it the button that
  // Enter presses.
  gtk_widget_set_can_default(sign_in, TRUE);
  gtk_dialog_set_default_response(dialog, GTK_RESPONSE_ACCEPT);
}

}  // namespace

GtkWidget* show_sign_in_dialog(GtkWindow* parent, const SignInTexts& texts,
                               std::function<void(std::optional<SignInEntry>)> done) {
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s", texts.message.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                           texts.informative.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), texts.message.c_str());
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  // Shown even while the main window is still hidden at start-up.
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), FALSE);
  Fields fields = add_fields(dialog);
  add_buttons(GTK_DIALOG(dialog));

  shell::connect_signal<void(GtkDialog*, gint)>(
      dialog, "response",
      [fields, done = std::move(done)](GtkDialog* self, gint response) {
        // Any response other than Sign In, including closing the window, leaves this empty, so
        // `done` sees it as a cancel.
        std::optional<SignInEntry> entry;
        if (response == GTK_RESPONSE_ACCEPT) {
          // The texts are copied into std::string here because the entries they come from are
          // destroyed a few lines below.
          entry = SignInEntry{gtk_entry_get_text(fields.user), gtk_entry_get_text(fields.password)};
        }
        // The callback goes with the dialog; take a copy before destroying it.
        auto answer = done;
        gtk_widget_destroy(GTK_WIDGET(self));
        if (answer) answer(std::move(entry));
      });

  // Focus goes to the user name field so typing can start at once.
  gtk_widget_grab_focus(GTK_WIDGET(fields.user));
  gtk_window_present(GTK_WINDOW(dialog));
  return dialog;
}

}  // namespace velto
