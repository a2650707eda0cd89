/*
 * Holds the shell's permission vocabulary as compile-time tables: for each module or plug-in, the
 * operations a page can call, the permission ids in its default set and any target scopes. The
 * arrays in the inner namespace are the storage, k_catalogues ties them together through spans,
 * and find_catalogue picks a row by name. Nothing here decides whether a call runs; these are the
 * names that grants and checks refer to. The ids are plain strings that the compiler does not
 * compare with the operation names, so renaming an operation means changing both of its lists.
 */
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace shell {

// A permission that names no operation but lets a plug-in act on some targets, e.g. the URLs the
// opener may hand to the desktop. Its id is "<catalogue>:scope:<name>".
struct scope_permission {
  // Only the last part of the id: default_urls in the opener's catalogue becomes
  // opener:scope:default_urls, the text that a default set lists.
  std::string_view name;
  // Both spans only view their patterns, so the arrays behind them must outlive this object; the
  // ones below have static storage.
  std::span<const std::string_view> allow; // glob patterns
  // A match here wins over a match in allow. Empty means that the allowed patterns have no
  // exceptions.
  std::span<const std::string_view> deny;
};

// The operations of one shell module or plug-in and the permissions over them.
//
// Operations are called from the page as "skiff:<catalogue>.<operation>". Every operation has an
// allowing and a denying permission, "<catalogue>:allow:<operation>" and
// "<catalogue>:deny:<operation>". The default set "<catalogue>:defaults" lists permission ids.
struct catalogue {
  // The key for find_catalogue and the first part of every id, so it must be unique: the search
  // stops at the first match.
  std::string_view name;
  // True keeps the default set out of k_shell_defaults, so a plug-in has to be granted through its
  // own ids.
  bool plugin = false;
  // Bare names such as open_url, without the prefix or the catalogue's name, the same form in
  // which module_call carries an operation.
  std::span<const std::string_view> operations;
  // Full ids rather than bare names, because one set can mix operation and scope permissions, as
  // the opener's does. An empty span makes a default set that grants nothing.
  std::span<const std::string_view> defaults;
  // The initialiser lets a row leave this out when its permissions cover operations only; of the
  // rows below, the opener's alone fills it.
  std::span<const scope_permission> scopes = {};
};

// Grants the default sets of every shell module (plug-ins not included).
inline constexpr std::string_view k_shell_defaults = "shell:defaults";

namespace catalogues {

// The size is written by hand here and in the arrays below. One name too many does not compile,
// but one too few compiles and leaves an empty string_view at the end, so change the number
// together with the list.
inline constexpr std::array<std::string_view, 14> k_app_operations{
    "name",           "version",           "shell_version",       "identifier",
    "bundle_type",    "register_listener", "remove_listener",     "show",
    "hide",           "set_theme",         "set_dock_visibility", "default_window_icon",
    "data_store_ids", "remove_data_store"};
// Covers the first seven operations, which report on the application or manage listeners. The
// other seven, from show to remove_data_store, change something or reach icons and data stores,
// and need a grant of their own.
inline constexpr std::array<std::string_view, 7> k_app_defaults{
    "app:allow:name",           "app:allow:version",     "app:allow:shell_version",
    "app:allow:identifier",     "app:allow:bundle_type", "app:allow:register_listener",
    "app:allow:remove_listener"};

inline constexpr std::array<std::string_view, 4> k_event_operations{"emit", "emit_to", "listen",
                                                                    "unlisten"};
// Covers all four operations, so a page holding the default set can both send events and listen
// for them.
inline constexpr std::array<std::string_view, 4> k_event_defaults{
    "event:allow:emit", "event:allow:emit_to", "event:allow:listen", "event:allow:unlisten"};

inline constexpr std::array<std::string_view, 5> k_image_operations{"from_bytes", "from_path",
                                                                    "from_rgba", "rgba", "size"};
// Covers every image operation, from_path included.
inline constexpr std::array<std::string_view, 5> k_image_defaults{
    "image:allow:from_bytes", "image:allow:from_path", "image:allow:from_rgba", "image:allow:rgba",
    "image:allow:size"};

inline constexpr std::array<std::string_view, 22> k_menu_operations{"new",
                                                                    "append",
                                                                    "prepend",
                                                                    "insert",
                                                                    "remove",
                                                                    "remove_at",
                                                                    "items",
                                                                    "get",
                                                                    "popup",
                                                                    "create_default",
                                                                    "set_as_app_menu",
                                                                    "set_as_window_menu",
                                                                    "set_as_window_submenu",
                                                                    "set_as_help_submenu",
                                                                    "text",
                                                                    "set_text",
                                                                    "is_enabled",
                                                                    "set_enabled",
                                                                    "set_accelerator",
                                                                    "is_checked",
                                                                    "set_checked",
                                                                    "set_icon"};
// Repeats all 22 operations as allowing ids in the same order, which makes the two lists easy to
// compare. An operation added only to the list above would exist but stay outside the default set.
inline constexpr std::array<std::string_view, 22> k_menu_defaults{
    "menu:allow:new",
    "menu:allow:append",
    "menu:allow:prepend",
    "menu:allow:insert",
    "menu:allow:remove",
    "menu:allow:remove_at",
    "menu:allow:items",
    "menu:allow:get",
    "menu:allow:popup",
    "menu:allow:create_default",
    "menu:allow:set_as_app_menu",
    "menu:allow:set_as_window_menu",
    "menu:allow:set_as_window_submenu",
    "menu:allow:set_as_help_submenu",
    "menu:allow:text",
    "menu:allow:set_text",
    "menu:allow:is_enabled",
    "menu:allow:set_enabled",
    "menu:allow:set_accelerator",
    "menu:allow:is_checked",
    "menu:allow:set_checked",
    "menu:allow:set_icon"};

inline constexpr std::array<std::string_view, 8> k_path_operations{
    "resolve_directory", "resolve", "normalize", "join",
    "dirname",           "extname", "basename",  "is_absolute"};
// The whole module is in the default set; a new path operation needs an entry here as well to be
// granted with the rest.
inline constexpr std::array<std::string_view, 8> k_path_defaults{
    "path:allow:resolve_directory", "path:allow:resolve",
    "path:allow:normalize",         "path:allow:join",
    "path:allow:dirname",           "path:allow:extname",
    "path:allow:basename",          "path:allow:is_absolute"};

// An array even for a single name, since catalogue takes spans.
inline constexpr std::array<std::string_view, 1> k_resource_operations{"close"};
inline constexpr std::array<std::string_view, 1> k_resource_defaults{"resource:allow:close"};

inline constexpr std::array<std::string_view, 11> k_tray_operations{"new",
                                                                    "get_by_id",
                                                                    "remove_by_id",
                                                                    "set_icon",
                                                                    "set_menu",
                                                                    "set_tooltip",
                                                                    "set_title",
                                                                    "set_visible",
                                                                    "set_temp_dir_path",
                                                                    "set_icon_as_template",
                                                                    "set_show_menu_on_left_click"};
// All 11 tray operations are granted by default, those that create and remove icons included.
inline constexpr std::array<std::string_view, 11> k_tray_defaults{
    "tray:allow:new",
    "tray:allow:get_by_id",
    "tray:allow:remove_by_id",
    "tray:allow:set_icon",
    "tray:allow:set_menu",
    "tray:allow:set_tooltip",
    "tray:allow:set_title",
    "tray:allow:set_visible",
    "tray:allow:set_temp_dir_path",
    "tray:allow:set_icon_as_template",
    "tray:allow:set_show_menu_on_left_click"};

// The first four entries are the ones the default set grants; the 14 from create_webview on
// create, change, print, clear or close something.
inline constexpr std::array<std::string_view, 18> k_webview_operations{"get_all",
                                                                       "position",
                                                                       "size",
                                                                       "internal_toggle_devtools",
                                                                       "create_webview",
                                                                       "create_webview_window",
                                                                       "set_position",
                                                                       "set_size",
                                                                       "set_focus",
                                                                       "set_zoom",
                                                                       "set_background_color",
                                                                       "clear_all_browsing_data",
                                                                       "print",
                                                                       "reparent",
                                                                       "show",
                                                                       "hide",
                                                                       "close",
                                                                       "set_auto_resize"};
// Grants 4 of the 18 operations: three queries and the developer tools toggle. A page that should,
// say, zoom its view needs webview:allow:set_zoom in addition.
inline constexpr std::array<std::string_view, 4> k_webview_defaults{
    "webview:allow:get_all", "webview:allow:position", "webview:allow:size",
    "webview:allow:internal_toggle_devtools"};

// Three groups add up to the 76: 25 queries, the one operation of the drag-region script, and 50
// changes. The order carries no meaning for a lookup by name, but a new entry belongs in the group
// that tells whether it should be a default.
inline constexpr std::array<std::string_view, 76> k_window_operations{
    // Read-only queries.
    "get_all", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size",
    "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable",
    "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled", "title",
    "current_monitor", "primary_monitor", "monitor_from_point", "available_monitors",
    "cursor_position", "theme", "is_always_on_top",
    // Sent by the drag-region script on a double click.
    "internal_toggle_maximize",
    // Changes to the window.
    "minimize", "toggle_maximize", "close", "start_dragging", "create", "center",
    "request_user_attention", "set_enabled", "set_resizable", "set_maximizable", "set_minimizable",
    "set_closable", "set_title", "maximize", "unmaximize", "unminimize", "show", "hide", "destroy",
    "set_decorations", "set_shadow", "set_effects", "set_always_on_top", "set_always_on_bottom",
    "set_visible_on_all_workspaces", "set_content_protected", "set_size", "set_min_size",
    "set_max_size", "set_size_constraints", "set_position", "set_fullscreen",
    "set_simple_fullscreen", "set_focus", "set_focusable", "set_skip_taskbar", "set_cursor_grab",
    "set_cursor_visible", "set_cursor_icon", "set_cursor_position", "set_ignore_cursor_events",
    "start_resize_dragging", "set_progress_bar", "set_badge_count", "set_badge_label",
    "set_overlay_icon", "set_icon", "set_title_bar_style", "set_theme", "set_background_color"};
// The 25 queries plus internal_toggle_maximize make 26. That last one is kept apart from
// toggle_maximize so that a double click on a drag region can work without granting the page the
// general operation. None of the 50 changes is here, so even start_dragging or close needs an
// explicit grant.
inline constexpr std::array<std::string_view, 26> k_window_defaults{
    "window:allow:get_all",
    "window:allow:scale_factor",
    "window:allow:inner_position",
    "window:allow:outer_position",
    "window:allow:inner_size",
    "window:allow:outer_size",
    "window:allow:is_fullscreen",
    "window:allow:is_minimized",
    "window:allow:is_maximized",
    "window:allow:is_focused",
    "window:allow:is_decorated",
    "window:allow:is_resizable",
    "window:allow:is_maximizable",
    "window:allow:is_minimizable",
    "window:allow:is_closable",
    "window:allow:is_visible",
    "window:allow:is_enabled",
    "window:allow:title",
    "window:allow:current_monitor",
    "window:allow:primary_monitor",
    "window:allow:monitor_from_point",
    "window:allow:available_monitors",
    "window:allow:cursor_position",
    "window:allow:theme",
    "window:allow:is_always_on_top",
    "window:allow:internal_toggle_maximize"};

// The desktop's conventions that the page follows, the machine's clock and zone, and what its
// launcher asks the page to show; read-only.
inline constexpr std::array<std::string_view, 4> k_desktop_operations{
    "clock_format", "time_zone", "clock_set", "launcher_request"};
// All four operations only read, so the default set can cover the whole module.
inline constexpr std::array<std::string_view, 4> k_desktop_defaults{
    "desktop:allow:clock_format", "desktop:allow:time_zone", "desktop:allow:clock_set",
    "desktop:allow:launcher_request"};

// The default set below leaves out open_path, so opening a local path takes an explicit
// opener:allow:open_path.
inline constexpr std::array<std::string_view, 3> k_opener_operations{"open_url", "open_path",
                                                                     "reveal_item"};
// Web and mail addresses only: nothing that reaches the local disk, a share or a script.
inline constexpr std::array<std::string_view, 4> k_opener_default_urls{"mailto:*", "tel:*",
                                                                       "http://*", "https://*"};
inline constexpr std::array<scope_permission, 1> k_opener_scopes{
    scope_permission{"default_urls", k_opener_default_urls, {}}};
// Mixes two kinds of id: the allow entries name operations, while the scope entry names the
// targets they may act on. The scope id must match the name in k_opener_scopes, or the set would
// refer to a scope that does not exist.
inline constexpr std::array<std::string_view, 3> k_opener_defaults{
    "opener:allow:open_url", "opener:allow:reveal_item", "opener:scope:default_urls"};

// An event handed to the desktop's calendar; granted only where an application names it.
inline constexpr std::array<std::string_view, 1> k_calendar_operations{"add_event"};

} // namespace catalogues

// Every catalogue the shell knows: its ten modules, then the opener and calendar plug-ins.
inline constexpr std::array<catalogue, 12> k_catalogues{
    catalogue{"app", false, catalogues::k_app_operations, catalogues::k_app_defaults},
    catalogue{"event", false, catalogues::k_event_operations, catalogues::k_event_defaults},
    catalogue{"image", false, catalogues::k_image_operations, catalogues::k_image_defaults},
    catalogue{"menu", false, catalogues::k_menu_operations, catalogues::k_menu_defaults},
    catalogue{"path", false, catalogues::k_path_operations, catalogues::k_path_defaults},
    catalogue{"resource", false, catalogues::k_resource_operations,
              catalogues::k_resource_defaults},
    catalogue{"tray", false, catalogues::k_tray_operations, catalogues::k_tray_defaults},
    catalogue{"webview", false, catalogues::k_webview_operations, catalogues::k_webview_defaults},
    catalogue{"window", false, catalogues::k_window_operations, catalogues::k_window_defaults},
    catalogue{"desktop", false, catalogues::k_desktop_operations, catalogues::k_desktop_defaults},
    catalogue{"opener", true, catalogues::k_opener_operations, catalogues::k_opener_defaults,
              catalogues::k_opener_scopes},
    catalogue{"calendar", true, catalogues::k_calendar_operations, {}},
};

// The catalogue with this name, or nullptr.
constexpr const catalogue *find_catalogue(std::string_view name) {
  // A linear scan over 12 rows with an exact, case-sensitive comparison: opener stops at index 10,
  // while Opener or an empty name runs to the end.
  const auto *found = std::find_if(k_catalogues.begin(), k_catalogues.end(),
                                   [name](const catalogue &c) { return c.name == name; });
  // The end position is not a row, so it becomes nullptr, which callers must test for. Any other
  // result points into the static table and stays valid for the whole run.
  return found == k_catalogues.end() ? nullptr : found;
}

} // namespace shell
