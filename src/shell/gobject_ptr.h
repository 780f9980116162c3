#pragma once

#include <glib-object.h>

#include <utility>

namespace velto::shell {

// Owns one reference to a GObject.  Every GObject the program holds goes
// through this type, so no code has to pair refs and unrefs by hand.
template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  GObjectPtr(std::nullptr_t) {}

  // Takes over a reference the caller already owns (a `_new` result).
  static GObjectPtr adopt(T* object) {
    GObjectPtr p;
    p.object_ = object;
    return p;
  }
  // Adds a reference of its own.
  static GObjectPtr ref(T* object) {
    GObjectPtr p;
    p.object_ = object ? static_cast<T*>(g_object_ref(object)) : nullptr;
    return p;
  }
  // Takes a floating reference as ours (widgets not yet packed).
  static GObjectPtr sink(T* object) {
    GObjectPtr p;
    p.object_ = object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr;
    return p;
  }

  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { GObjectPtr().swap_with(*this); }

 private:
  void swap_with(GObjectPtr& other) { std::swap(object_, other.object_); }
  T* object_ = nullptr;
};

}  // namespace velto::shell
