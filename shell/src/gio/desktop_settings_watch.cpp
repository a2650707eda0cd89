/*
 * Follows the desktop's colour scheme and clock format through the settings portal on the session
 * bus and reports them to two listeners. follow asks for the bus, on_bus subscribes and starts a
 * read for each key, and both answers and change signals end in take. Without a bus, or when the
 * clock cannot be read, the clock comes from GSettings; the colour scheme has no such second
 * source. Callbacks carry a bare pointer to the object, so cancellation must be checked before it
 * is used.
 */
#include "shell/desktop_settings_watch.h"

#include <exception>
#include <memory>
#include <string>

namespace shell {
namespace {

constexpr const char *k_portal = "org.freedesktop.portal.Desktop";
constexpr const char *k_portal_path = "/org/freedesktop/portal/desktop";
constexpr const char *k_settings_interface = "org.freedesktop.portal.Settings";
constexpr std::string_view k_appearance = "org.freedesktop.appearance";
constexpr std::string_view k_color_scheme = "color-scheme";
constexpr std::string_view k_interface = "org.gnome.desktop.interface";
constexpr std::string_view k_clock_format = "clock-format";

std::string_view space_of(std::string_view key) {
  return key == k_color_scheme ? k_appearance : k_interface;
}

bool cancelled(const GError *failure) {
  return g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// The portal's older Read wraps the value in one more variant than ReadOne does.
GVariant *innermost(GVariant *value) {
  // Takes the inner reference before dropping the outer one, so the value stays alive at each
  // step. The caller must release the result.
  GVariant *at = g_variant_ref(value);
  while (g_variant_is_of_type(at, G_VARIANT_TYPE_VARIANT)) {
    GVariant *inner = g_variant_get_variant(at);
    g_variant_unref(at);
    at = inner;
  }
  return at;
}

} // namespace

// Travels with one portal call as its user data; on_read frees it on every path, cancelled or not.
// The key can be a view because it refers to one of the constants above.
struct desktop_settings::pending_read {
  desktop_settings *self;
  std::string_view key;
  bool legacy;
};

// Cancelled calls still deliver their callbacks later, when this object is gone; the cancelled
// error tells those callbacks not to touch it.
desktop_settings::~desktop_settings() {
  if (m_cancel)
    g_cancellable_cancel(m_cancel.get());
  if (m_bus && m_subscription)
    g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
}

void desktop_settings::follow(clock_listener on_clock_change, scheme_listener on_scheme_change) {
  // The listeners are in place before the bus is requested, so they hear the first values too.
  m_on_clock_change = std::move(on_clock_change);
  m_on_scheme_change = std::move(on_scheme_change);
  m_cancel.reset(g_cancellable_new());
  g_bus_get(G_BUS_TYPE_SESSION, m_cancel.get(), on_bus, this);
}

void desktop_settings::on_bus(GObject *, GAsyncResult *result, gpointer user_data) {
  GError *raw = nullptr;
  GDBusConnection *bus = g_bus_get_finish(result, &raw);
  const gerror_ptr failure(raw);
  if (failure && cancelled(failure.get()))
    return;
  auto &self = *static_cast<desktop_settings *>(user_data);
  if (!bus) {
    self.use_gsettings_clock();
    return;
  }
  self.m_bus.reset(bus);
  // Subscribed before the first reads, so no change between a read and its answer is lost.
  self.m_subscription = g_dbus_connection_signal_subscribe(
      bus, k_portal, k_settings_interface, "SettingChanged", k_portal_path, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, on_setting_changed, &self, nullptr);
  self.read(k_color_scheme, false);
  self.read(k_clock_format, false);
}

void desktop_settings::read(std::string_view key, bool legacy) {
  // The copies give the views a terminating NUL, and the variant copies the text again, so they
  // may go when this returns.
  const std::string space(space_of(key)), name(key);
  g_dbus_connection_call(
      m_bus.get(), k_portal, k_portal_path, k_settings_interface, legacy ? "Read" : "ReadOne",
      g_variant_new("(ss)", space.c_str(), name.c_str()), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NONE, -1, m_cancel.get(), on_read, new pending_read{this, key, legacy});
}

void desktop_settings::on_read(GObject *bus, GAsyncResult *result, gpointer user_data) {
  const std::unique_ptr<pending_read> pending(static_cast<pending_read *>(user_data));
  GError *raw = nullptr;
  GVariant *reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
  const gerror_ptr failure(raw);
  if (failure && cancelled(failure.get()))
    return;
  desktop_settings &self = *pending->self;
  if (reply) {
    GVariant *value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // take only borrows the value; the references to it and to the reply are released here.
    self.take(space_of(pending->key), pending->key, value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return;
  }
  // Portals before version 2 know only Read.
  if (!pending->legacy &&
      g_error_matches(failure.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    // The legacy flag limits this to one retry: a failure of Read itself goes on to the fallback
    // below.
    self.read(pending->key, true);
    return;
  }
  if (pending->key == k_clock_format)
    self.use_gsettings_clock();
}

void desktop_settings::on_setting_changed(GDBusConnection *, const gchar *, const gchar *,
                                          const gchar *, const gchar *, GVariant *parameters,
                                          gpointer user_data) {
  // g_variant_get needs a value of exactly the type its format names, so a signal of another shape
  // is dropped first.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
    return;
  const gchar *space = nullptr;
  const gchar *key = nullptr;
  GVariant *value = nullptr;
  // "&s" borrows the strings from parameters, while "v" hands over a reference that must be
  // released.
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  static_cast<desktop_settings *>(user_data)->take(space, key, value);
  g_variant_unref(value);
}

// Values of another type than the portal documents are ignored, as are other keys.
void desktop_settings::take(std::string_view space, std::string_view key, GVariant *value) {
  GVariant *inner = innermost(value);
  if (space == k_appearance && key == k_color_scheme &&
      g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    if (m_on_scheme_change)
      m_on_scheme_change(color_scheme_from_portal(g_variant_get_uint32(inner)));
  } else if (space == k_interface && key == k_clock_format &&
             g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING)) {
    set_clock(
        clock_format_from(g_variant_get_string(inner, nullptr)).value_or(clock_format::hours_24));
    // Set even when the value equals the current one and set_clock told nobody.
    m_clock_read = true;
  }
  g_variant_unref(inner);
}

void desktop_settings::use_gsettings_clock() {
  // An existing settings object already has its change handler, so a second call must not connect
  // another.
  if (m_gsettings)
    return;
  m_clock_read = true;
  // GSettings aborts the program on a missing schema or key, so both are looked up before they are
  // used.
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();
  GSettingsSchema *schema =
      source ? g_settings_schema_source_lookup(source, std::string(k_interface).c_str(), TRUE)
             : nullptr;
  if (!schema)
    return;
  const bool known = g_settings_schema_has_key(schema, std::string(k_clock_format).c_str());
  if (known) {
    m_gsettings.reset(g_settings_new_full(schema, nullptr, nullptr));
    g_signal_connect(m_gsettings.get(), "changed::clock-format", G_CALLBACK(on_gsettings_changed),
                     this);
  }
  g_settings_schema_unref(schema);
  // The signal reports later changes only, so the current value is taken by calling the handler
  // once by hand.
  if (known)
    on_gsettings_changed(m_gsettings.get(), nullptr, this);
}

void desktop_settings::on_gsettings_changed(GSettings *settings, const gchar *,
                                            gpointer user_data) {
  const gchar_ptr value(g_settings_get_string(settings, "clock-format"));
  static_cast<desktop_settings *>(user_data)->set_clock(
      clock_format_from(value ? value.get() : "").value_or(clock_format::hours_24));
}

void desktop_settings::set_clock(clock_format format) {
  if (format == m_clock)
    return;
  // Stored before the listener runs, so the new format stands even if the listener throws.
  m_clock = format;
  // This runs inside callbacks from GLib, whose C code an exception must not unwind through.
  try {
    if (m_on_clock_change)
      m_on_clock_change(format);
  } catch (const std::exception &) {
    // A page that misses one change still reads the current value when it asks.
  }
}

} // namespace shell
