"""The app as the desktop sees it on the session bus: its application
actions (org.gtk.Actions) and its exported menu model (org.gtk.Menus)."""

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from harness import wait_until  # noqa: E402


def connect(session):
    return Gio.DBusConnection.new_for_address_sync(
        session.env["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def app_id(name):
    return f"test.velto.e2e.{name}"


def object_path(name):
    return "/" + app_id(name).replace(".", "/")


def _call(connection, name, path, interface, method, args, reply):
    return connection.call_sync(app_id(name), path, interface, method, args,
                                GLib.VariantType(reply) if reply else None,
                                Gio.DBusCallFlags.NONE, 10000, None)


def has_name(connection, name):
    reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "NameHasOwner",
                                 GLib.Variant("(s)", (app_id(name),)), GLib.VariantType("(b)"),
                                 Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def wait_for_app(connection, name, timeout=20):
    return wait_until(lambda: has_name(connection, name), timeout)


def activate(connection, name, action):
    """What `gapplication action <id> <action>` does."""
    _call(connection, name, object_path(name), "org.gtk.Actions", "Activate",
          GLib.Variant("(sava{sv})", (action, [], {})), None)


def actions(connection, name):
    """{action name: enabled}"""
    reply = _call(connection, name, object_path(name), "org.gtk.Actions", "DescribeAll", None,
                  "(a{s(bgav)})").unpack()[0]
    return {key: value[0] for key, value in reply.items()}


def try_menu_bar(connection, name):
    """The menu bar, or None while the app has not exported it yet."""
    try:
        return menu_bar(connection, name)
    except GLib.Error:
        return None


def menu_bar(connection, name):
    """The exported menu bar as [(submenu title, [[item, ...] per section])],
    each item a dict of its attributes (label, action, accel)."""
    path = object_path(name) + "/menus/menubar"
    groups = {}

    def subscribe(group_ids):
        reply = _call(connection, name, path, "org.gtk.Menus", "Start",
                      GLib.Variant("(au)", (group_ids,)), "(a(uuaa{sv}))").unpack()[0]
        for group, menu, items in reply:
            groups[(group, menu)] = items

    subscribe([0])

    def items_of(group, menu):
        if (group, menu) not in groups:
            subscribe([group])
        return groups[(group, menu)]

    def sections(group, menu):
        result = []
        for item in items_of(group, menu):
            if ":section" in item:
                section_group, section_menu = item[":section"]
                result.append([dict(entry) for entry in items_of(section_group, section_menu)])
            else:
                result.append([dict(item)])
        return result

    bar = []
    for item in items_of(0, 0):
        group, menu = item[":submenu"]
        bar.append((item["label"], sections(group, menu)))
    return bar
