#pragma once

#include <glib-object.h>

#include <functional>
#include <utility>

namespace velto::shell {

namespace detail {

template <typename Signature>
struct Trampoline;

template <typename R, typename Instance, typename... Args>
struct Trampoline<R(Instance*, Args...)> {
  using Function = std::function<R(Instance*, Args...)>;
  static R call(Instance* instance, Args... args, gpointer data) {
    return (*static_cast<Function*>(data))(instance, args...);
  }
  static void destroy(gpointer data, GClosure*) { delete static_cast<Function*>(data); }
};

}  // namespace detail

// Connects a C++ callable to a GObject signal.  The signature names the
// signal's C parameters (the emitting instance first, user data left out);
// the callable lives as long as the connection.
template <typename Signature, typename Callable>
gulong connect_signal(gpointer instance, const char* name, Callable&& callable) {
  using T = detail::Trampoline<Signature>;
  auto* function = new typename T::Function(std::forward<Callable>(callable));
  return g_signal_connect_data(instance, name, G_CALLBACK(&T::call), function, &T::destroy,
                               GConnectFlags{});
}

}  // namespace velto::shell
