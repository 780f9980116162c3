/*
 * Exports a tray item on the session bus under the StatusNotifierItem interface. create parses the
 * introspection data, registers the object at a fixed path with a vtable that forwards method
 * calls and property reads to the instance, and then takes a bus name unique to the process and
 * item. register_with_watcher afterwards announces that name to the watcher asynchronously.
 * Properties are built on each read from the description and from pixmaps made once at creation,
 * and set_label changes the label and signals hosts to read it again. Destruction cancels a
 * pending watcher call, unregisters the object and releases the name.
 */
#include "shell/desktop/status_notifier_item.h"
#include "shell/desktop/tray_icon_pixmaps.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string_view>

namespace velto::shell {

namespace {

// The item's interface and path, and the watcher through which hosts find items; the watcher's bus
// name is also its interface name.
constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kObjectPath = "/StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// property() answers every property listed here and handle_call replies to all four methods.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
    <signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* interface_info() {
  // Parsed once on the first call and kept for the life of the process; a parse failure gives null
  // on every call, which create reports.
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return node ? node->interfaces[0] : nullptr;
}

// A new floating empty array of icon images, for the pixmap fields that have nothing to show.
GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

// The first entry forwards method calls and the second property reads to the instance registered
// as user data; the null setter means no property can be written.
const GDBusInterfaceVTable StatusNotifierItem::kVTable = {
    // method calls
    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
      static_cast<StatusNotifierItem*>(self)->handle_call(method, parameters, invocation);
    },
    // property reads
    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
       gpointer self) -> GVariant* {
      return static_cast<const StatusNotifierItem*>(self)->property(name);
    },
    nullptr,
    {nullptr}};

// Takes its own reference on bus; the one cancellable is shared by every watcher call so the
// destructor can stop them all at once.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, Description description,
                                       TrayEventHandler on_event)
    : bus_(GObjectPtr<GDBusConnection>::ref(bus)),
      description_(std::move(description)),
      on_event_(std::move(on_event)),
      cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {}

std::expected<std::unique_ptr<StatusNotifierItem>, std::string> StatusNotifierItem::create(
    GDBusConnection* bus, Description description, TrayEventHandler on_event) {
  if (bus == nullptr) return std::unexpected("there is no session bus");
  if (interface_info() == nullptr) return std::unexpected("the item's interface does not parse");
  std::unique_ptr<StatusNotifierItem> item(
      new StatusNotifierItem(bus, std::move(description), std::move(on_event)));
  // The icon is converted once; ref_sink takes ownership of a floating result and the shared_ptr
  // unrefs it when the item goes.
  item->pixmaps_ = std::shared_ptr<GVariant>(g_variant_ref_sink(tray_icon_pixmaps(item->description_.icon.get())),
                                             &g_variant_unref);

  GError* error = nullptr;
  // The item's address is the user data, so the item must stay alive while registered; the
  // destructor unregisters before it is freed.
  item->registration_ = g_dbus_connection_register_object(bus, kObjectPath, interface_info(),
                                                          &kVTable, item.get(), nullptr, &error);
  // Zero means failure; returning drops the item, whose destructor then skips unregistering
  // because registration_ is still 0.
  if (item->registration_ == 0) {
    std::string message = error ? error->message : "the object could not be exported";
    g_clear_error(&error);
    return std::unexpected("could not export the tray item: " + message);
  }

  // A name of our own, in the form hosts expect: one per item and process.
  static std::atomic<unsigned> counter{0};
  // E.g. the second item of process 4242 takes "org.kde.StatusNotifierItem-4242-2"; the atomic
  // counter keeps two items of one process apart.
  const std::string name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
                           std::to_string(++counter);
  // Flag 4 makes a taken name fail at once rather than wait in line, and GDBus checks that the
  // reply has type (u).
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  // From here on the object is already exported; the error return drops the item, and its
  // destructor unregisters it.
  if (reply == nullptr) {
    std::string message = error ? error->message : "no reply";
    g_clear_error(&error);
    return std::unexpected("could not take the tray item's bus name: " + message);
  }
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  // Any other code, such as 3 when another connection holds the name or 2 when queued, is refused.
  if (result != 1 && result != 4) {  // primary owner, or already the owner
    return std::unexpected("the tray item's bus name " + name + " is taken");
  }
  // Set only on success, so the destructor releases only a name this item owns.
  item->bus_name_ = name;
  return item;
}

StatusNotifierItem::~StatusNotifierItem() {
  // Cancelled first: a pending watcher reply then finishes with G_IO_ERROR_CANCELLED and frees
  // done without calling it.
  g_cancellable_cancel(cancellable_.get());
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_.get(), registration_);
  if (!bus_name_.empty()) {
    // No callback and no cancellable, so the release is sent even as the item is destroyed.
    g_dbus_connection_call(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "ReleaseName",
                           g_variant_new("(s)", bus_name_.c_str()), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }
}

void StatusNotifierItem::register_with_watcher(
    std::function<void(bool ok, const std::string& error)> done) {
  using Done = std::function<void(bool, const std::string&)>;
  // done is moved to the heap and passed as user data; the callback takes it back into a
  // unique_ptr so it is freed on every path.
  g_dbus_connection_call(
      bus_.get(), kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
      g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
      cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Done> finished(static_cast<Done*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // The reply body carries nothing needed; done gets true and an empty message.
        if (reply != nullptr) {
          g_variant_unref(reply);
          (*finished)(true, {});
          return;
        }
        // The item went away while the call was in flight.
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        std::string message = error ? error->message : "no reply";
        g_clear_error(&error);
        // A cancelled call frees done without calling it, since the item that asked is being
        // destroyed; any other failure reports its message.
        if (!cancelled) (*finished)(false, message);
      },
      new Done(std::move(done)));
}

void StatusNotifierItem::set_label(const std::string& label) {
  // An unchanged label sends nothing, so repeating the same badge text does not make hosts read it
  // again.
  if (label == description_.label) return;
  description_.label = label;
  // The label doubles as its own guide string.
  emit("XAyatanaNewLabel", g_variant_new("(ss)", label.c_str(), label.c_str()));
  // The tooltip text carries the label too, so hosts are told to read the tooltip again.
  emit("NewToolTip", nullptr);
}

// A null destination broadcasts to every listener on the bus; parameters may be null for signals
// without arguments.
void StatusNotifierItem::emit(const char* signal, GVariant* parameters) {
  g_dbus_connection_emit_signal(bus_.get(), nullptr, kObjectPath, kInterface, signal, parameters,
                                nullptr);
}

// Each read builds a new value for GDBus to send; an unknown name gives null.
GVariant* StatusNotifierItem::property(const char* name) const {
  const std::string_view n = name;
  if (n == "Category") return g_variant_new_string("ApplicationStatus");
  if (n == "Id") return g_variant_new_string(description_.id.c_str());
  if (n == "Title") return g_variant_new_string(description_.title.c_str());
  if (n == "Status") return g_variant_new_string("Active");
  if (n == "WindowId") return g_variant_new_int32(0);
  // The stored pixmaps are shared, so each read adds a reference instead of converting the icon
  // again.
  if (n == "IconPixmap") return g_variant_ref(pixmaps_.get());
  if (n == "OverlayIconPixmap" || n == "AttentionIconPixmap") return empty_pixmaps();
  if (n == "IconName" || n == "OverlayIconName" || n == "AttentionIconName" ||
      n == "AttentionMovieName") {
    return g_variant_new_string("");
  }
  if (n == "ToolTip") {
    // No icon name and no images; the title is the heading and the label the text, e.g. title
    // "Mail" and label "3" give ("", [], "Mail", "3").
    return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), description_.title.c_str(),
                         description_.label.c_str());
  }
  if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  // menu_path must be a valid object path, as g_variant_new_object_path requires.
  if (n == "Menu") return g_variant_new_object_path(description_.menu_path.c_str());
  if (n == "XAyatanaLabel") return g_variant_new_string(description_.label.c_str());
  if (n == "XAyatanaLabelGuide") return g_variant_new_string(description_.label.c_str());
  return nullptr;
}

void StatusNotifierItem::handle_call(const char* method, GVariant*,
                                     GDBusMethodInvocation* invocation) {
  const std::string_view m = method;
  // Answered first: the host waits for the reply, and what the click does
  // (showing windows) need not hold it up.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // Scroll and any other method get only the empty reply above.
  if (!on_event_) return;
  using Button = TrayEvent::Button;
  // Activate is a left click, SecondaryActivate is mapped to the middle button and ContextMenu to
  // the right, each reported as a single Click.
  if (m == "Activate") on_event_(TrayEvent{TrayEvent::Kind::Click, Button::Left});
  else if (m == "SecondaryActivate") on_event_(TrayEvent{TrayEvent::Kind::Click, Button::Middle});
  else if (m == "ContextMenu") on_event_(TrayEvent{TrayEvent::Kind::Click, Button::Right});
}

}  // namespace velto::shell
