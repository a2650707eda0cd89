#include "bridge_script.h"
#include "data_folders.h"
#include "gtk_automation.h"
#include "gtk_modules.h"
#include "gtk_runtime.h"
#include "gtk_sandbox.h"
#include "gtk_scheme.h"
#include "gtk_window.h"
#include "instance_claim.h"
#include "shell/app.h"
#include "shell/instance_request.h"
#include "shell/page_scripts.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace shell {
namespace {

// WebKit's message handler answers each message with a promise of the reply.
constexpr std::string_view k_engine_channel =
    "const engineChannel = window.webkit && window.webkit.messageHandlers &&\n"
    "  window.webkit.messageHandlers.skiff;\n";

gobject_ptr<WebKitWebContext> make_web_context(const data_folders &folders) {
  gobject_ptr<WebKitWebsiteDataManager> store(
      webkit_website_data_manager_new("base-data-directory", folders.checked_data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr));
  WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(store.get());
  // One page, no history: the smallest cache model is enough.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The page's scripts run on a person's actions and stay well inside a frame interpreted; the
  // engine's compilers and their code would cost the web process some 15 MB. The web process
  // takes this from our environment when it starts. A setting the user made stays.
  g_setenv("JSC_useJIT", "false", FALSE);
  gtk::enable_web_sandbox(context);
  return gobject_ptr<WebKitWebContext>(context);
}

void present_windows(const std::string &startup_id) {
  GList *windows = gtk_window_list_toplevels();
  for (GList *item = windows; item; item = item->next) {
    GtkWindow *window = GTK_WINDOW(item->data);
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
        GTK_IS_OFFSCREEN_WINDOW(window) || !gtk_widget_get_visible(GTK_WIDGET(window)))
      continue;
    gtk_window_deiconify(window);
    // The launcher's startup id carries the time of the user's click, which lets the window
    // manager give the focus to a window that did not receive that click.
    if (usable_startup_id(startup_id))
      gtk_window_set_startup_id(window, startup_id.c_str());
    gtk_window_present(window);
  }
  g_list_free(windows);
}

// On X11, GTK probes the GL driver while it opens the display, only to pick visuals for GL drawing.
// Nothing of ours draws with GL in the UI process (the web view's frames arrive in shared memory),
// and the probe costs a software GL driver's start-up. A setting the user made stays.
void skip_gl_visual_probe() {
  const char *backend = g_getenv("GDK_BACKEND");
  const bool x11 = backend ? g_str_has_prefix(backend, "x11") : !g_getenv("WAYLAND_DISPLAY");
  if (x11)
    g_setenv("GDK_GL", "disable", FALSE);
}

void set_default_icon(const rgba_image &icon) {
  if (icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
    return;
  // The pixels stay in the executable's read-only data; the pixbuf only points at them.
  gobject_ptr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(icon.pixels.data(), GDK_COLORSPACE_RGB,
                                                         TRUE, 8, icon.width, icon.height,
                                                         icon.width * 4, nullptr, nullptr));
  gtk_window_set_default_icon(pixbuf.get());
}

// A window that cannot be created ends the loop; run() then reports why.
gboolean open_configured_windows(gpointer user_data) {
  auto &runtime = *static_cast<app_runtime *>(user_data);
  for (const window_config &config : runtime.context.config.windows) {
    auto opened = gtk::open_window(runtime, config);
    if (!opened) {
      runtime.setup_failure = opened.failure().message;
      gtk_main_quit();
      break;
    }
  }
  return G_SOURCE_REMOVE;
}

} // namespace

app::app(std::unique_ptr<app_runtime> runtime) : m_runtime(std::move(runtime)) {}
app::app(app &&) noexcept = default;
app::~app() = default;

result<int> app::run() {
  app_runtime &runtime = *m_runtime;
  if (runtime.presented_elsewhere)
    return 0;
  if (!gtk::automation_requested())
    g_idle_add(open_configured_windows, &runtime);
  runtime.loop_running = true;
  gtk_main();
  runtime.loop_running = false;
  if (runtime.setup_failure)
    return error{*runtime.setup_failure};
  return runtime.exit_status;
}

result<app> app_builder::build(app_context context, claimed_instance claim) {
  const std::string identifier(context.config.id.identifier);
  g_set_prgname(identifier.c_str());

  auto runtime = std::make_unique<app_runtime>(std::move(context));
  auto folders = claim && claim->folders ? result<data_folders>(std::move(*claim->folders))
                                         : make_data_folders(identifier);
  if (!folders)
    return folders.failure();
  // A later start only hands over to the running instance, which presents its own windows: it
  // decides that before opening the display and never starts GTK. A WebDriver session waits for
  // windows of its own, so a driven process never defers, and never keeps a later start of the
  // program from opening its window.
  if (!claim && runtime->context.config.single_instance && !gtk::automation_requested()) {
    claim.reset(new instance_claim);
    auto role = claim_instance(claim->guard, identifier, folders.value().data,
                               folders.value().data_handle, launch_startup_id());
    if (!role)
      return role.failure();
    if (role.value() == instance_role::presented) {
      runtime->presented_elsewhere = true;
      return app(std::move(runtime));
    }
  }
  if (claim) {
    claim->guard.present = present_windows;
    claim->guard.on_launcher_request = [app_state =
                                            runtime.get()](const launcher_request &request) {
      gtk::send_launcher_request(*app_state, request);
    };
  }
  runtime->instance = std::move(claim);

  skip_gl_visual_probe();
  if (!gtk_init_check(nullptr, nullptr))
    return error{"cannot open a display: is DISPLAY or WAYLAND_DISPLAY set?"};
  const std::string name(runtime->context.config.id.product_name);
  g_set_application_name(name.c_str());

  runtime->commands = std::move(m_commands);
  runtime->plugins = std::move(m_plugins);
  runtime->page_key = make_page_key();
  runtime->bridge_script =
      compose_bridge_script(runtime->context.bridge_scripts, k_engine_channel, runtime->page_key);
  // The panel document goes where the profile does: the folder that was checked, links resolved.
  runtime->data_folder = folders.value().checked_data;
  runtime->web_context = make_web_context(folders.value());
  if (auto replaced = replaced_data_folder(folders.value()))
    return error{*replaced};
  gtk::register_page_scheme(*runtime);
  gtk::allow_automation(*runtime);
  gtk::follow_desktop_settings(*runtime);
  runtime->context.assets.set_up();
  set_default_icon(runtime->context.default_window_icon);
  return app(std::move(runtime));
}

} // namespace shell
