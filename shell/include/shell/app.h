#pragma once

#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/launch.h"
#include "shell/plugin.h"
#include "shell/result.h"

#include <memory>
#include <utility>
#include <vector>

namespace shell {

struct app_runtime;

// A built application: its windows open when the event loop starts.
class app {
public:
  explicit app(std::unique_ptr<app_runtime> runtime);
  app(app &&) noexcept;
  ~app();

  // Runs the event loop; returns the exit status once the last window has closed, or why the
  // configured windows could not be opened.
  result<int> run();

private:
  std::unique_ptr<app_runtime> m_runtime;
};

class app_builder {
public:
  app_builder &add_plugin(std::unique_ptr<plugin> extension) {
    m_plugins.push_back(std::move(extension));
    return *this;
  }
  app_builder &set_command_handler(command_handler handler) {
    m_commands = std::move(handler);
    return *this;
  }
  // Fails when the platform cannot be initialised (no display, for instance). A start that has
  // already made its single-instance claim hands it in; without one, build makes it.
  result<app> build(app_context context, claimed_instance claim = {});

private:
  std::vector<std::unique_ptr<plugin>> m_plugins;
  command_handler m_commands = no_commands;
};

} // namespace shell
