/*
 * Serves one answer engine to two launchers over D-Bus, GNOME Shell and KRunner, each through its
 * own object path and interface. on_call restarts the idle timer and passes a call to shell_call
 * or runner_call; these get answers from answers_for, look ids up with answer_of, and send an
 * activation to Horalo through show. Answers given are remembered by id, so later calls about them
 * need no engine. run must be given the engine before calls can arrive, and it returns once the
 * idle steps or a lost name end the loop.
 */
#include "search_service.h"

#include "query_terms.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>

namespace horalo::search {
namespace {

constexpr guint k_idle_ms = 60000;
constexpr guint k_grace_seconds = 1;
// GNOME Shell asks for the metas of what it shows; more ids than this in one call are ignored.
constexpr std::size_t k_max_ids = 50;
// How many answers stay remembered by id; the oldest goes when one more arrives.
constexpr std::size_t k_recent = 200;
// Applies to ids that are not remembered; longer ones never reach the engine.
constexpr std::size_t k_max_id_bytes = 96;
constexpr const char *k_copy_action = "copy";

// on_bus_acquired picks the interfaces by position, so their order here matters. GDBus checks a
// call's arguments against these signatures before on_call runs, which is why the handlers unpack
// them without checking types.
constexpr const char *k_interfaces = R"xml(<node>
  <interface name="org.gnome.Shell.SearchProvider2">
    <method name="GetInitialResultSet">
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetSubsearchResultSet">
      <arg type="as" name="previous_results" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="as" name="results" direction="out"/>
    </method>
    <method name="GetResultMetas">
      <arg type="as" name="identifiers" direction="in"/>
      <arg type="aa{sv}" name="metas" direction="out"/>
    </method>
    <method name="ActivateResult">
      <arg type="s" name="identifier" direction="in"/>
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="LaunchSearch">
      <arg type="as" name="terms" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
  </interface>
  <interface name="org.kde.krunner1">
    <method name="Actions">
      <arg type="a(sss)" name="matches" direction="out"/>
    </method>
    <method name="Match">
      <arg type="s" name="query" direction="in"/>
      <arg type="a(sssida{sv})" name="matches" direction="out"/>
    </method>
    <method name="Run">
      <arg type="s" name="matchId" direction="in"/>
      <arg type="s" name="actionId" direction="in"/>
    </method>
    <method name="Teardown"/>
  </interface>
</node>)xml";

// Wall-clock milliseconds since the Unix epoch, not the monotonic time used for waiting in run.
double now_ms() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::vector<std::string> strings_of(GVariant *array) {
  std::vector<std::string> out;
  GVariantIter iter;
  g_variant_iter_init(&iter, array);
  const gchar *item = nullptr;
  // The & form lends a pointer into the variant; emplace_back copies the text, so the result may
  // outlive the array.
  while (g_variant_iter_next(&iter, "&s", &item))
    out.emplace_back(item);
  return out;
}

std::string terms_json(const std::vector<std::string> &terms) {
  // By default dump throws on invalid UTF-8; here such bytes become the replacement character.
  return nlohmann::json(terms).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Tests shorten the idle minute, to call the provider just as it goes.
guint idle_ms() {
  const char *text = g_getenv("HORALO_TEST_SEARCH_IDLE_MS");
  const guint64 ms = text ? g_ascii_strtoull(text, nullptr, 10) : 0;
  // "500" gives 500 ms, while an unset variable, "abc", "0" or "60000" gives the usual 60000.
  return ms > 0 && ms < k_idle_ms ? static_cast<guint>(ms) : k_idle_ms;
}

} // namespace

search_service::search_service(std::filesystem::path horalo)
    : m_hand_off(std::move(horalo)), m_idle_ms(idle_ms()) {}

search_service::~search_service() {
  if (m_idle)
    g_source_remove(m_idle);
  for (guint id : m_objects)
    g_dbus_connection_unregister_object(m_bus, id);
  if (m_owner)
    g_bus_unown_name(m_owner);
  if (m_loop)
    g_main_loop_unref(m_loop);
}

void search_service::follow_desktop() {
  // Nothing needs doing on a change: every answer reads m_settings.clock() afresh.
  m_settings.follow([](shell::clock_format) {});
}

int search_service::run(std::unique_ptr<answer_engine> engine) {
  // Engine and loop are both in place before the name is asked for, since the callbacks use them
  // without a check.
  m_engine = std::move(engine);
  m_loop = g_main_loop_new(nullptr, FALSE);
  // The first answers already follow the desktop's clock: the name is taken once it is read.
  const auto until = g_get_monotonic_time() + G_USEC_PER_SEC;
  while (!m_settings.clock_read() && g_get_monotonic_time() < until)
    g_main_context_iteration(nullptr, TRUE);
  m_owner = g_bus_own_name(G_BUS_TYPE_SESSION, k_bus_name, G_BUS_NAME_OWNER_FLAGS_NONE,
                           on_bus_acquired, nullptr, on_name_lost, this, nullptr);
  // Starts the first countdown, so a provider that is never called goes as well.
  touch();
  g_main_loop_run(m_loop);
  return m_status;
}

// GIO calls this before it requests the name, so the objects are already exported when callers can
// first find it.
void search_service::on_bus_acquired(GDBusConnection *bus, const gchar *, gpointer self) {
  auto &service = *static_cast<search_service *>(self);
  service.m_bus = bus;
  GError *failure = nullptr;
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(k_interfaces, &failure);
  if (!node) {
    g_error_free(failure);
    // Makes run return 1 once the loop has stopped.
    service.m_status = 1;
    g_main_loop_quit(service.m_loop);
    return;
  }
  static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
  const std::pair<const char *, GDBusInterfaceInfo *> objects[] = {
      {k_shell_path, node->interfaces[0]}, {k_runner_path, node->interfaces[1]}};
  for (const auto &[path, info] : objects) {
    const guint id =
        g_dbus_connection_register_object(bus, path, info, &vtable, self, nullptr, &failure);
    if (id)
      service.m_objects.push_back(id);
    else
      g_clear_error(&failure);
  }
  // The registrations keep their own references to the interface descriptions.
  g_dbus_node_info_unref(node);
}

void search_service::on_name_lost(GDBusConnection *, const gchar *, gpointer self) {
  // Another provider holds the name, or the bus went away: nothing is left to serve.
  auto &service = *static_cast<search_service *>(self);
  g_main_loop_quit(service.m_loop);
}

// Leaving takes two rounds: after a quiet minute the name is given up, and a second later the
// timer fires again, finds m_owner zero and quits the loop.
gboolean search_service::on_idle(gpointer self) {
  auto &service = *static_cast<search_service *>(self);
  // This source ends when the function returns; a stale id would make touch try to remove it.
  service.m_idle = 0;
  // A request waits for Horalo to start before the provider may go.
  if (service.m_hand_off.waiting()) {
    service.touch();
    return G_SOURCE_REMOVE;
  }
  // The name goes first, so a call from now on starts a new provider instead of meeting this one
  // on its way out; calls already on their way here are still answered before it quits.
  if (service.m_owner) {
    g_bus_unown_name(service.m_owner);
    service.m_owner = 0;
    service.m_idle = g_timeout_add_seconds(k_grace_seconds, on_idle, self);
    return G_SOURCE_REMOVE;
  }
  g_main_loop_quit(service.m_loop);
  return G_SOURCE_REMOVE;
}

// Restarts the idle countdown on each call. Once the name is given up and the grace timer runs, it
// does nothing, so late calls cannot put off the exit.
void search_service::touch() {
  if (!m_owner && m_idle)
    return;
  if (m_idle)
    g_source_remove(m_idle);
  m_idle = g_timeout_add(m_idle_ms, on_idle, this);
}

void search_service::on_call(GDBusConnection *, const gchar *, const gchar *,
                             const gchar *interface, const gchar *method, GVariant *parameters,
                             GDBusMethodInvocation *invocation, gpointer self) {
  auto &service = *static_cast<search_service *>(self);
  // Comes before the work, so even a call that fails counts as use.
  service.touch();
  // An exception must not pass through GLib's C frames, so it becomes a D-Bus error. The handlers
  // send their reply as the last step, so a throw before it still leaves the invocation unanswered
  // and this reply is the only one.
  try {
    if (g_str_equal(interface, "org.gnome.Shell.SearchProvider2"))
      service.shell_call(method, parameters, invocation);
    else
      service.runner_call(method, parameters, invocation);
  } catch (const std::exception &failure) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "%s",
                                          failure.what());
  }
}

std::vector<search_service::answer>
search_service::answers_for(const std::vector<std::string> &terms) {
  // No terms, too many or too long ones end here, without running the engine.
  if (!within_limits(terms))
    return {};
  const auto clock = shell::clock_format_name(m_settings.clock());
  // With exceptions turned off, text that is not JSON parses to a discarded value, which fails the
  // array check below.
  const auto parsed =
      nlohmann::json::parse(m_engine->answer(terms_json(terms), now_ms(), clock), nullptr, false);
  std::vector<answer> out;
  if (!parsed.is_array())
    return out;
  for (const auto &item : parsed) {
    // An item without a string id could not be asked about later, so it is skipped.
    if (!item.is_object() || !item.value("id", nlohmann::json()).is_string())
      continue;
    // Missing fields become empty strings; a field of another type throws, and on_call reports it.
    answer a{item["id"].get<std::string>(), item.value("zone", ""), item.value("name", ""),
             item.value("description", "")};
    // m_recent_order holds each remembered id once, oldest first. With 200 held, a new id makes
    // 201 and the front one leaves both containers. A repeated id keeps its place, so age counts
    // from when it was first added.
    if (!m_recent.contains(a.id)) {
      m_recent_order.push_back(a.id);
      if (m_recent_order.size() > k_recent) {
        m_recent.erase(m_recent_order.front());
        m_recent_order.pop_front();
      }
    }
    // Overwrites an earlier entry, so a repeated id carries its newest text; it is a copy because
    // a is moved from next.
    m_recent[a.id] = a;
    out.push_back(std::move(a));
  }
  return out;
}

// An id this run gave, or one of an earlier run read back from the id alone.
std::optional<search_service::answer> search_service::answer_of(const std::string &id) {
  // A remembered answer returns with the text it was given with, while describe below works from
  // the present time and clock format.
  if (const auto found = m_recent.find(id); found != m_recent.end())
    return found->second;
  if (id.empty() || id.size() > k_max_id_bytes)
    return std::nullopt;
  const auto clock = shell::clock_format_name(m_settings.clock());
  const auto parsed =
      nlohmann::json::parse(m_engine->describe(id, now_ms(), clock), nullptr, false);
  // The engine's "null" for an id it cannot read ends here.
  if (!parsed.is_object())
    return std::nullopt;
  return answer{id, parsed.value("zone", ""), parsed.value("name", ""),
                parsed.value("description", "")};
}

// An empty id asks for a plain search. Otherwise the id must lead to an answer with a zone, or
// nothing is sent to Horalo.
void search_service::show(const std::string &id, const std::string &search) {
  shell::launcher_request request;
  request.search = search;
  if (!id.empty()) {
    const auto found = answer_of(id);
    if (!found || found->zone.empty())
      return;
    request.place = found->zone;
    // The number after the first @ becomes the request's time: an id ending in @1.5 gives 1.5 in
    // any locale, as g_ascii_strtod always takes a point. Without an @, request.at is left as it
    // was.
    if (const auto at = id.find('@'); at != std::string::npos)
      request.at = g_ascii_strtod(id.c_str() + at + 1, nullptr);
  }
  m_hand_off.send(m_bus, request);
}

void search_service::shell_call(const std::string &method, GVariant *parameters,
                                GDBusMethodInvocation *call) {
  // Returns a floating variant, which the reply call takes over, so no branch has to release it.
  auto ids_of = [](const std::vector<answer> &answers) {
    GVariantBuilder ids;
    g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
    for (const auto &a : answers)
      g_variant_builder_add(&ids, "s", a.id.c_str());
    return g_variant_new("(as)", &ids);
  };
  if (method == "GetInitialResultSet") {
    GVariant *terms = g_variant_get_child_value(parameters, 0);
    const auto answers = answers_for(strings_of(terms));
    g_variant_unref(terms);
    g_dbus_method_invocation_return_value(call, ids_of(answers));
  } else if (method == "GetSubsearchResultSet") {
    // Argument 0, the previous results, is not used: the full list of terms is answered anew.
    GVariant *terms = g_variant_get_child_value(parameters, 1);
    const auto answers = answers_for(strings_of(terms));
    g_variant_unref(terms);
    g_dbus_method_invocation_return_value(call, ids_of(answers));
  } else if (method == "GetResultMetas") {
    GVariant *ids = g_variant_get_child_value(parameters, 0);
    auto wanted = strings_of(ids);
    g_variant_unref(ids);
    // Cut before the loop, since each id may cost a call into the engine.
    if (wanted.size() > k_max_ids)
      wanted.resize(k_max_ids);
    GVariantBuilder metas;
    g_variant_builder_init(&metas, G_VARIANT_TYPE("aa{sv}"));
    for (const auto &id : wanted) {
      const auto found = answer_of(id);
      // Unknown ids are left out, so the reply can be shorter than the request; each entry names
      // its own id.
      if (!found)
        continue;
      g_variant_builder_open(&metas, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&metas, "{sv}", "id", g_variant_new_string(id.c_str()));
      g_variant_builder_add(&metas, "{sv}", "name", g_variant_new_string(found->name.c_str()));
      g_variant_builder_add(&metas, "{sv}", "description",
                            g_variant_new_string(found->description.c_str()));
      g_variant_builder_add(&metas, "{sv}", "clipboardText",
                            g_variant_new_string(found->name.c_str()));
      g_variant_builder_close(&metas);
    }
    g_dbus_method_invocation_return_value(call, g_variant_new("(aa{sv})", &metas));
  } else if (method == "ActivateResult") {
    const gchar *id = nullptr;
    g_variant_get_child(parameters, 0, "&s", &id);
    // id points into the call's parameters, so it is used before the reply gives the invocation
    // up.
    show(id, "");
    g_dbus_method_invocation_return_value(call, nullptr);
  } else if (method == "LaunchSearch") {
    GVariant *terms = g_variant_get_child_value(parameters, 0);
    std::string text;
    // The strict comparison leaves room for the joining blank: were the limit 10, a text of 4 and
    // a term of 5 would pass and make exactly 10. A term that does not fit is left out whole.
    for (const auto &term : strings_of(terms))
      if (text.size() + term.size() < k_max_query_bytes)
        text += (text.empty() ? "" : " ") + term;
    g_variant_unref(terms);
    show("", text);
    g_dbus_method_invocation_return_value(call, nullptr);
  } else {
    g_dbus_method_invocation_return_value(call, nullptr);
  }
}

void search_service::runner_call(const std::string &method, GVariant *parameters,
                                 GDBusMethodInvocation *call) {
  if (method == "Actions") {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("a(sss)"));
    g_variant_builder_add(&actions, "(sss)", k_copy_action, "Copy", "edit-copy");
    g_dbus_method_invocation_return_value(call, g_variant_new("(a(sss))", &actions));
  } else if (method == "Match") {
    const gchar *query = nullptr;
    g_variant_get_child(parameters, 0, "&s", &query);
    const std::string_view text(query);
    // The raw length is tested first, so an overlong query is not even split; answers_for then
    // applies the limits to the terms.
    const auto answers =
        text.size() > k_max_query_bytes ? std::vector<answer>{} : answers_for(split_terms(text));
    GVariantBuilder matches;
    g_variant_builder_init(&matches, G_VARIANT_TYPE("a(sssida{sv})"));
    // Falls by 0.1 for each answer, 1.0, 0.9, 0.8 and so on, so that KRunner can keep the engine's
    // order.
    double relevance = 1.0;
    for (const auto &a : answers) {
      GVariantBuilder properties;
      g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&properties, "{sv}", "subtext",
                            g_variant_new_string(a.description.c_str()));
      // 50 is KRunner's informational match: the answer is the text itself.
      g_variant_builder_add(&matches, "(sssida{sv})", a.id.c_str(), a.name.c_str(),
                            "org.horalo.horalo", 50, relevance, &properties);
      relevance -= 0.1;
    }
    g_dbus_method_invocation_return_value(call, g_variant_new("(a(sssida{sv}))", &matches));
  } else if (method == "Run") {
    const gchar *id = nullptr;
    const gchar *action = nullptr;
    g_variant_get(parameters, "(&s&s)", &id, &action);
    // Any other action id, an empty one included, opens the result in Horalo.
    if (g_str_equal(action, k_copy_action)) {
      if (const auto found = answer_of(id))
        copy_to_clipboard(found->name);
    } else {
      show(id, "");
    }
    g_dbus_method_invocation_return_value(call, nullptr);
  } else {
    // Teardown ends up here: it needs no work, but the caller still gets a reply.
    g_dbus_method_invocation_return_value(call, nullptr);
  }
}

// Plasma's clipboard service takes the text; the provider has no window to own a clipboard with.
void search_service::copy_to_clipboard(const std::string &text) {
  // Null until on_bus_acquired has run.
  if (!m_bus)
    return;
  // Without a running clipboard service the text goes nowhere: the call neither starts one nor
  // reports a failure.
  g_dbus_connection_call(m_bus, "org.kde.klipper", "/klipper", "org.kde.klipper.klipper",
                         "setClipboardContents", g_variant_new("(s)", text.c_str()), nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr, nullptr);
}

} // namespace horalo::search
