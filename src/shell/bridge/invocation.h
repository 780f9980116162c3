#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace velto::shell {

class Window;

// One call from a page that passed the permission check.  Exactly one of
// resolve and reject answers it; later answers are dropped.
class Invocation {
 public:
  using Reply = std::function<void(bool ok, const std::string& payload)>;

  Invocation(std::string command, nlohmann::json args, Window& window, Reply reply)
      : command_(std::move(command)),
        args_(std::move(args)),
        window_(window),
        reply_(std::make_shared<Reply>(std::move(reply))) {}

  const std::string& command() const { return command_; }
  const nlohmann::json& args() const { return args_; }
  Window& window() const { return window_; }

  void resolve(const nlohmann::json& value = nullptr) const { answer(true, value.dump()); }
  void reject(const std::string& message) const { answer(false, message); }

 private:
  void answer(bool ok, const std::string& payload) const {
    if (!*reply_) return;
    auto reply = std::move(*reply_);
    *reply_ = nullptr;
    reply(ok, payload);
  }

  std::string command_;
  nlohmann::json args_;
  Window& window_;
  std::shared_ptr<Reply> reply_;
};

// The app's command table: answers whether the command is one of its own.
using CommandHandler = std::function<bool(const Invocation&)>;

}  // namespace velto::shell
