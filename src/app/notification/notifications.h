#pragma once

#include <expected>
#include <string>

#include "shell/app.h"

namespace velto {

// Set once by the setup step when desktop notifications work; from then on
// notifications go to the desktop and clicks come back to the page.
bool native_notifications_enabled();
void enable_native_notifications();

// The setup step's part: starts desktop notifications and, when a
// notification server answers, switches native delivery on.
void init_notifications(shell::App& app);

// Posts the delivery of a notification under "label|id" to the main thread.
std::expected<void, std::string> deliver(shell::App& app, const std::string& title,
                                         const std::string& body, const std::string& identifier);
// Posts the withdrawal of the notification kept under "label|id".
std::expected<void, std::string> withdraw(shell::App& app, const std::string& identifier);

// A click on a notification: brings its window forward and tells the page.
void route_notification_click(shell::App& app, const std::string& identifier);

void send_notification(shell::App& app, const shell::Invocation& call);
void close_notification(shell::App& app, const shell::Invocation& call);

}  // namespace velto
