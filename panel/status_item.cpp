/*
 * Exports a tray item and its menu as two D-Bus objects and answers the panel's calls from the
 * last panel_view it was given. show() stores a view and signals what changed; the panel then
 * reads the new state back through item_get and menu_call, which reach the status_item passed as
 * user data. The menu is not stored: its nodes are built on request, with ids computed from
 * positions in m_view.lines. Clicks come back through menu_event, which hands them to the actions.
 * Both objects are registered before the watcher is watched, so the item can already answer when a
 * panel learns of it.
 */
#include "status_item.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace horalo::panel {
namespace {

constexpr const char *k_item_path = "/StatusNotifierItem";
// Panels learn this path from the item's Menu property, so the property and the registration in
// the constructor have to use the same constant.
constexpr const char *k_menu_path = "/MenuBar";
constexpr const char *k_item_interface = "org.kde.StatusNotifierItem";
constexpr const char *k_menu_interface = "com.canonical.dbusmenu";
// Serves both as the bus name to watch and as the interface to call on its owner.
constexpr const char *k_watcher = "org.kde.StatusNotifierWatcher";
constexpr const char *k_icon = "org.horalo.horalo";

// Menu item ids: the zones' lines from 1, their label choices from k_choice_base.
constexpr gint k_open = 10000;
constexpr gint k_label_menu = 10001;
constexpr gint k_hide = 10002;
constexpr gint k_first_separator = 10003;
constexpr gint k_second_separator = 10004;
// The zone at index i has the line id i + 1 and the choice id 20000 + i. The line ids stay clear
// of the fixed ids from 10000 on as long as there are fewer than 10000 lines.
constexpr gint k_choice_base = 20000;

// The order of the two interfaces matters: the constructor registers the first as the item and the
// second as the menu. GDBus checks incoming arguments against these signatures before it calls a
// handler, which is why the handlers unpack them without checking types. A changed signature here
// needs the matching format string changed in menu_call or item_property.
constexpr const char *k_interfaces = R"xml(<node>
<interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <property name="XAyatanaLabel" type="s" access="read"/>
  <property name="XAyatanaLabelGuide" type="s" access="read"/>
  <property name="XAyatanaOrderingIndex" type="u" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
  <signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
</interface>
<interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
    <arg name="parentId" type="i" direction="in"/><arg name="recursionDepth" type="i" direction="in"/>
    <arg name="propertyNames" type="as" direction="in"/>
    <arg name="revision" type="u" direction="out"/><arg name="layout" type="(ia{sv}av)" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg name="ids" type="ai" direction="in"/><arg name="propertyNames" type="as" direction="in"/>
    <arg name="properties" type="a(ia{sv})" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg name="id" type="i" direction="in"/><arg name="name" type="s" direction="in"/>
    <arg name="value" type="v" direction="out"/>
  </method>
  <method name="Event">
    <arg name="id" type="i" direction="in"/><arg name="eventId" type="s" direction="in"/>
    <arg name="data" type="v" direction="in"/><arg name="timestamp" type="u" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg name="events" type="a(isvu)" direction="in"/><arg name="idErrors" type="ai" direction="out"/>
  </method>
  <method name="AboutToShow">
    <arg name="id" type="i" direction="in"/><arg name="needUpdate" type="b" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
    <arg name="ids" type="ai" direction="in"/>
    <arg name="updatesNeeded" type="ai" direction="out"/><arg name="idErrors" type="ai" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
    <arg name="updatedProps" type="a(ia{sv})"/><arg name="removedProps" type="a(ias)"/>
  </signal>
  <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
  <signal name="ItemActivationRequested"><arg name="id" type="i"/><arg name="timestamp" type="u"/></signal>
</interface>
</node>)xml";

GDBusNodeInfo *interfaces() {
  // Parsed once for the life of the process and never changed: the one GDBus needs to keep.
  static GDBusNodeInfo *const info = g_dbus_node_info_new_for_xml(k_interfaces, nullptr);
  return info;
}

GVariant *item_get(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                   const gchar *name, GError **, gpointer self) {
  try {
    // The user data is the pointer given at registration; the destructor unregisters the objects,
    // which ends its use here.
    return static_cast<status_item *>(self)->item_property(name);
  } catch (const std::exception &) {
    return nullptr;
  }
}

// ContextMenu and Scroll are accepted and answered with an empty reply but do nothing, since the
// panel draws the menu itself from the exported menu object.
void item_call(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *method,
               GVariant *, GDBusMethodInvocation *invocation, gpointer self) {
  // The caller is GLib's C code, so an exception must not leave this function. The action runs
  // before the reply, so a throw there finds the invocation still unanswered and turns into its
  // error reply.
  try {
    // A click on the item where the panel has no menu of its own opens the window.
    if (std::strcmp(method, "Activate") == 0 || std::strcmp(method, "SecondaryActivate") == 0)
      static_cast<status_item *>(self)->open();
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } catch (const std::exception &failure) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "%s",
                                          failure.what());
  }
}

GVariant *menu_get(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                   const gchar *name, GError **, gpointer) {
  if (std::strcmp(name, "Version") == 0)
    return g_variant_new_uint32(3);
  if (std::strcmp(name, "TextDirection") == 0)
    return g_variant_new_string("ltr");
  if (std::strcmp(name, "Status") == 0)
    return g_variant_new_string("normal");
  if (std::strcmp(name, "IconThemePath") == 0)
    return g_variant_new_strv(nullptr, 0);
  // GDBus asks for declared properties, and the four declared for the menu are handled above.
  return nullptr;
}

// Dispatches the menu's methods by name. Each branch must answer the invocation exactly once and
// then return, because a reply takes ownership of the invocation.
void menu_call(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *method,
               GVariant *args, GDBusMethodInvocation *invocation, gpointer self) {
  auto *item = static_cast<status_item *>(self);
  try {
    if (std::strcmp(method, "GetLayout") == 0) {
      gint parent = 0, depth = -1;
      // The null pointer skips the list of wanted property names, so the layout carries whatever
      // properties menu_item gives. A negative depth asks for the whole tree.
      g_variant_get(args, "(ii@as)", &parent, &depth, nullptr);
      GVariant *layout = item->menu_layout(parent, depth);
      if (!layout) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                              "no menu item %d", parent);
        return;
      }
      // The layout is already the full reply tuple of revision and node, and its floating
      // reference is taken over by the reply.
      g_dbus_method_invocation_return_value(invocation, layout);
      return;
    }
    if (std::strcmp(method, "GetGroupProperties") == 0) {
      GVariantIter *ids = nullptr;
      g_variant_get(args, "(ai@as)", &ids, nullptr);
      GVariantBuilder found;
      g_variant_builder_init(&found, G_VARIANT_TYPE("a(ia{sv})"));
      gint id = 0;
      // An id that menu_item does not know is left out of the reply, so one unknown id does not
      // fail the whole request. Adding the properties to the builder takes over their floating
      // reference.
      while (g_variant_iter_next(ids, "i", &id))
        if (GVariant *props = item->menu_item(id))
          g_variant_builder_add(&found, "(i@a{sv})", id, props);
      g_variant_iter_free(ids);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &found));
      return;
    }
    if (std::strcmp(method, "GetProperty") == 0) {
      gint id = 0;
      const gchar *name = nullptr;
      g_variant_get(args, "(i&s)", &id, &name);
      GVariant *props = item->menu_item(id);
      // The lookup returns a reference of its own, so the value outlives the dictionary released
      // just below.
      GVariant *value = props ? g_variant_lookup_value(props, name, nullptr) : nullptr;
      // The dictionary is still floating because nothing has consumed it; it is sunk first so that
      // the unref releases a reference held here.
      if (props)
        g_variant_unref(g_variant_ref_sink(props));
      if (!value) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                              "no property %s of menu item %d", name, id);
        return;
      }
      // Packing the value into the tuple takes another reference, so the one from the lookup still
      // has to be dropped afterwards.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
      g_variant_unref(value);
      return;
    }
    if (std::strcmp(method, "Event") == 0) {
      gint id = 0;
      const gchar *event = nullptr;
      guint32 timestamp = 0;
      // The event name points into args, which the invocation keeps alive, so the event is handled
      // before the reply gives the invocation away. The data variant is skipped with a null
      // pointer.
      g_variant_get(args, "(i&s@vu)", &id, &event, nullptr, &timestamp);
      item->menu_event(id, event, timestamp);
      g_dbus_method_invocation_return_value(invocation, nullptr);
      return;
    }
    if (std::strcmp(method, "EventGroup") == 0) {
      GVariantIter *events = nullptr;
      g_variant_get(args, "(a(isvu))", &events);
      gint id = 0;
      const gchar *event = nullptr;
      GVariant *data = nullptr;
      guint32 timestamp = 0;
      while (g_variant_iter_next(events, "(i&svu)", &id, &event, &data, &timestamp)) {
        // Each turn of the iterator hands out a new reference to the data, which menu_event does
        // not need, so it is dropped at once.
        g_variant_unref(data);
        item->menu_event(id, event, timestamp);
      }
      g_variant_iter_free(events);
      // The list of failed ids is empty because menu_event ignores ids it does not know. The
      // element type is given explicitly since an empty array has no element to take it from.
      g_dbus_method_invocation_return_value(
          invocation,
          g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
      return;
    }
    if (std::strcmp(method, "AboutToShow") == 0) {
      // No refresh is needed when a menu opens, because show() has already announced any changed
      // layout with LayoutUpdated.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
      return;
    }
    if (std::strcmp(method, "AboutToShowGroup") == 0) {
      GVariant *none = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
      GVariant *no_errors = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", none, no_errors));
      return;
    }
    // The seven methods declared in k_interfaces are handled above and GDBus turns away undeclared
    // ones, so this answers a method that was added to the XML without a branch here.
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "no method %s", method);
  } catch (const std::exception &failure) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "%s",
                                          failure.what());
  }
}

// The handlers stand in the order call, get, set; the setter is null because the properties are
// declared read-only.
const GDBusInterfaceVTable k_item_vtable{item_call, item_get, nullptr, {}};
const GDBusInterfaceVTable k_menu_vtable{menu_call, menu_get, nullptr, {}};

// Builds the properties of a plain entry as a floating dictionary for the caller to consume. The
// enabled property is written just when it is false, since dbusmenu takes a missing one as true.
GVariant *standard(const std::string &label, bool enabled = true) {
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(label.c_str()));
  if (!enabled)
    g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(FALSE));
  return g_variant_builder_end(&props);
}

} // namespace

// Keeps the connection without taking a reference, so the caller has to keep it alive until the
// destructor has run. The object's address is the user data of all callbacks, so the object must
// stay where it is.
status_item::status_item(GDBusConnection *bus, actions on) : m_bus(bus), m_on(std::move(on)) {
  GError *failure = nullptr;
  m_item_object = g_dbus_connection_register_object(bus, k_item_path, interfaces()->interfaces[0],
                                                    &k_item_vtable, this, nullptr, &failure);
  // Tried only after the first registration succeeded, so the error pointer is set at most once.
  // If this one fails, the item's id is kept and the destructor removes that object.
  if (m_item_object)
    m_menu_object = g_dbus_connection_register_object(bus, k_menu_path, interfaces()->interfaces[1],
                                                      &k_menu_vtable, this, nullptr, &failure);
  if (failure) {
    m_failure = failure->message;
    g_error_free(failure);
    return;
  }
  // Reached only with both objects on the bus. GDBus calls one of the two handlers for the state
  // it finds and again on each change of owner.
  m_watch = g_bus_watch_name_on_connection(bus, k_watcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                           on_watcher_appeared, on_watcher_vanished, this, nullptr);
}

// An id of 0 means that step never succeeded, so a partly constructed item is undone just as far
// as it got. The watch ends first, so no watcher is told of an item whose objects are going away.
status_item::~status_item() {
  if (m_watch)
    g_bus_unwatch_name(m_watch);
  if (m_menu_object)
    g_dbus_connection_unregister_object(m_bus, m_menu_object);
  if (m_item_object)
    g_dbus_connection_unregister_object(m_bus, m_item_object);
}

void status_item::on_watcher_appeared(GDBusConnection *bus, const gchar *, const gchar *owner,
                                      gpointer self) {
  auto *item = static_cast<status_item *>(self);
  item->m_watcher_seen = true;
  // Runs for every owner that appears, so a restarted panel gets the item again. The call goes to
  // the owner's unique name, which reaches the very process that appeared. The item is named by
  // this connection's unique bus name, and panels then look for it at the conventional path in
  // k_item_path. No reply is awaited.
  g_dbus_connection_call(bus, owner, "/StatusNotifierWatcher", k_watcher,
                         "RegisterStatusNotifierItem",
                         g_variant_new("(s)", g_dbus_connection_get_unique_name(bus)), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

// Stock GNOME has no watcher without an extension: say so once and wait for one to appear.
void status_item::on_watcher_vanished(GDBusConnection *, const gchar *, gpointer self) {
  auto *item = static_cast<status_item *>(self);
  if (item->m_said_no_watcher)
    return;
  item->m_said_no_watcher = true;
  std::fprintf(stderr,
               "horalo-panel: no panel shows tray items on this desktop (no %s on the session "
               "bus); waiting for one\n",
               k_watcher);
}

void status_item::emit(const char *path, const char *interface, const char *signal,
                       GVariant *args) {
  // The null destination broadcasts the signal, and null args send one without a body. Floating
  // args are consumed, so callers do not release them.
  g_dbus_connection_emit_signal(m_bus, nullptr, path, interface, signal, args, nullptr);
}

// Compares the new view with the stored one, stores it and then signals. An unchanged view causes
// no traffic, which suits calling this at every tick of the clock.
void status_item::show(const panel_view &view) {
  const bool label_changed = view.label != m_view.label || view.guide != m_view.guide;
  bool lines_changed = view.lines.size() != m_view.lines.size();
  // Indexing both lists is in range because the loop runs only while the sizes are known to be
  // equal; it stops at the first difference.
  for (std::size_t i = 0; !lines_changed && i < view.lines.size(); ++i)
    lines_changed = view.lines[i].text != m_view.lines[i].text ||
                    view.lines[i].in_label != m_view.lines[i].in_label;
  // Has to precede the signals, since panels answer them by reading the state back from m_view. It
  // is stored even when nothing visible changed, so a click uses the latest zone identifiers.
  m_view = view;
  if (label_changed)
    emit(k_item_path, k_item_interface, "XAyatanaNewLabel",
         g_variant_new("(ss)", m_view.label.c_str(), m_view.guide.c_str()));
  if (lines_changed) {
    emit(k_item_path, k_item_interface, "NewToolTip", nullptr);
    // Raised before the signal so that it carries the same number a following GetLayout returns:
    // the first change sends 2, as the count starts at 1. Parent 0 marks the whole menu as
    // changed.
    ++m_revision;
    emit(k_menu_path, k_menu_interface, "LayoutUpdated", g_variant_new("(ui)", m_revision, 0));
  }
}

GVariant *status_item::tooltip() {
  std::string body;
  for (const auto &line : m_view.lines)
    body += (body.empty() ? "" : "\n") + line.text;
  if (body.empty())
    body = "No pinned zones";
  // The empty pixmap array is typed explicitly so the tuple matches the declared (sa(iiay)ss); the
  // icon is given by name instead.
  return g_variant_new("(s@a(iiay)ss)", k_icon,
                       g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), "Horalo",
                       body.c_str());
}

// Returns a new floating value whose type has to match the property's declaration in k_interfaces.
// The tooltip, label and guide follow m_view; the other values are constant.
GVariant *status_item::item_property(const gchar *name) {
  const std::string_view property(name);
  if (property == "Category")
    return g_variant_new_string("ApplicationStatus");
  if (property == "Id")
    return g_variant_new_string("org.horalo.horalo.Panel");
  if (property == "Title")
    return g_variant_new_string("Horalo");
  if (property == "Status")
    return g_variant_new_string("Active");
  if (property == "WindowId")
    return g_variant_new_int32(0);
  if (property == "IconName")
    return g_variant_new_string(k_icon);
  if (property == "IconThemePath")
    return g_variant_new_string("");
  if (property == "ToolTip")
    return tooltip();
  // Tells the panel that a click should show the menu; item_call covers panels that send Activate
  // all the same.
  if (property == "ItemIsMenu")
    return g_variant_new_boolean(TRUE);
  if (property == "Menu")
    return g_variant_new_object_path(k_menu_path);
  if (property == "XAyatanaLabel")
    return g_variant_new_string(m_view.label.c_str());
  if (property == "XAyatanaLabelGuide")
    return g_variant_new_string(m_view.guide.c_str());
  if (property == "XAyatanaOrderingIndex")
    return g_variant_new_uint32(0);
  // Each item property declared in k_interfaces has a branch above, so a property added there
  // needs one here too.
  return nullptr;
}

// Maps an id to its properties, without children, using the current view. With three lines, id 2
// is lines[1], 20002 is lines[2], and 20003 is unknown and gives null.
GVariant *status_item::menu_item(gint id) {
  const auto lines = static_cast<gint>(m_view.lines.size());
  // Id 0 is the menu's root, which has no label and exists to hold the top-level entries.
  if (id == 0) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_builder_end(&props);
  }
  if (id >= 1 && id <= lines)
    return standard(m_view.lines[static_cast<std::size_t>(id - 1)].text);
  if (id == k_open)
    return standard("Open Horalo");
  if (id == k_label_menu) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string("Show in Label"));
    g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
    // Without zones the submenu would be empty, so its entry is greyed out.
    if (lines == 0)
      g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(FALSE));
    return g_variant_builder_end(&props);
  }
  if (id >= k_choice_base && id < k_choice_base + lines) {
    const auto &line = m_view.lines[static_cast<std::size_t>(id - k_choice_base)];
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(line.name.c_str()));
    g_variant_builder_add(&props, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
    // The bool converts to 1 for a checked entry and 0 for an unchecked one.
    g_variant_builder_add(&props, "{sv}", "toggle-state", g_variant_new_int32(line.in_label));
    return g_variant_builder_end(&props);
  }
  if (id == k_hide)
    return standard("Hide from Panel");
  if (id == k_first_separator || id == k_second_separator) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "type", g_variant_new_string("separator"));
    return g_variant_builder_end(&props);
  }
  // Callers rely on null to recognise an unknown id: GetLayout and GetProperty answer with an
  // error, GetGroupProperties skips it.
  return nullptr;
}

// Builds a node and, as far as depth allows, its children by recursion. Depth 0 gives the node
// alone, depth 1 adds its direct children with empty child lists, and a negative depth has no
// limit. The recursion ends by itself, since just the root and the label submenu have children.
GVariant *status_item::item_node(gint id, gint depth) {
  GVariant *props = menu_item(id);
  if (!props)
    return nullptr;
  std::vector<gint> children;
  const auto lines = static_cast<gint>(m_view.lines.size());
  if (id == 0) {
    for (gint line = 1; line <= lines; ++line)
      children.push_back(line);
    // Separates the zones from the commands, so it is left out when there are no zones. With two
    // zones the root's children are 1, 2, 10003, 10000, 10001, 10004, 10002.
    if (lines > 0)
      children.push_back(k_first_separator);
    children.insert(children.end(), {k_open, k_label_menu, k_second_separator, k_hide});
  } else if (id == k_label_menu) {
    for (gint line = 0; line < lines; ++line)
      children.push_back(k_choice_base + line);
  }
  GVariantBuilder nodes;
  g_variant_builder_init(&nodes, G_VARIANT_TYPE("av"));
  // The ids collected above are all known to menu_item, so no child comes back null here. A
  // negative depth is passed on as -1 to stay unlimited.
  if (depth != 0)
    for (const gint child : children)
      g_variant_builder_add(&nodes, "v", item_node(child, depth < 0 ? -1 : depth - 1));
  // Passing the builder ends it, which yields an empty array for a node without children.
  return g_variant_new("(i@a{sv}av)", id, props, &nodes);
}

// Pairs the node with the current revision, so a panel can match the layout to the LayoutUpdated
// signal that led to it.
GVariant *status_item::menu_layout(gint parent, gint depth) {
  GVariant *node = item_node(parent, depth);
  return node ? g_variant_new("(u@(ia{sv}av))", m_revision, node) : nullptr;
}

// Acts on clicks and ignores other events, such as hovering. Ids come from the bus and are checked
// against the current lines before indexing; separators, the submenu entry and unknown ids do
// nothing. A toggle does not change m_view here: the checkmark moves when show() brings a view
// with the new choice. The zone passed to an action refers into m_view and holds until show()
// replaces it.
void status_item::menu_event(gint id, const gchar *event, guint32) {
  if (std::strcmp(event, "clicked") != 0)
    return;
  const auto lines = static_cast<gint>(m_view.lines.size());
  if (id == k_open)
    m_on.open({});
  else if (id >= 1 && id <= lines)
    m_on.open(m_view.lines[static_cast<std::size_t>(id - 1)].zone);
  else if (id == k_hide)
    m_on.hide();
  else if (id >= k_choice_base && id < k_choice_base + lines)
    m_on.toggle_label(m_view.lines[static_cast<std::size_t>(id - k_choice_base)].zone);
}

} // namespace horalo::panel
