#include "startup.h"

#include "app_config.h"
#include "greet.h"
#include "page_assets.h"
#include "shell/app.h"
#include "shell/context_thread.h"

#include <cstdio>

namespace horalo {
namespace {

constexpr int k_failure_status = 101;
// The context builder runs here. Ours only copies compiled-in tables and points at the asset
// table, but a builder is application code, so it gets the 8 MiB a Linux main thread has by
// default rather than whatever the C library gives new threads. Untouched pages cost no memory.
constexpr std::size_t k_context_stack_bytes = 8 * 1024 * 1024;

int fail(const char *what, const std::string &detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  return k_failure_status;
}

} // namespace

shell::app_context build_shipped_context() {
  return build_app_context(shell::asset_provider(page_assets()));
}

int run_application(const context_builder &build_context, shell::claimed_instance claim) {
  shell::app_builder builder;
  builder.add_plugin(shell::make_opener_plugin());
  builder.add_plugin(
      shell::make_calendar_plugin("-//Horalo//Meeting planner//EN", std::string(k_identifier)));
  builder.set_command_handler(handle_command);

  auto made =
      shell::build_context_on_thread("create-context", k_context_stack_bytes, build_context);
  if (auto *failure = std::get_if<shell::context_thread_error>(&made)) {
    if (failure->kind == shell::context_failure::thread_not_started)
      return fail("unable to create thread with 8MiB stack", failure->message);
    return fail("the generated application context failed during creation", failure->message);
  }

  auto application = builder.build(std::move(std::get<shell::app_context>(made)), std::move(claim));
  if (!application)
    return fail("error while running the horalo application", application.failure().message);
  auto status = application.value().run();
  if (!status)
    return fail("failed to set up the application", status.failure().message);
  return status.value();
}

} // namespace horalo
