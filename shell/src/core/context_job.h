#pragma once

#include "shell/context_thread.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace shell {

// The builder's run on the thread made for it, whichever thread API makes that: what the builder
// throws is caught on its thread, where nothing else would catch it, and handed back as text.
class context_job {
public:
  context_job(const char *thread_name, const std::function<app_context()> &build)
      : m_thread_name(thread_name), m_build(build) {}

  const char *thread_name() const { return m_thread_name; }
  // On the new thread.
  void run() noexcept;
  // After the thread ended: the context it built, or why there is none.
  std::variant<app_context, context_thread_error> outcome();

private:
  const char *m_thread_name;
  const std::function<app_context()> &m_build;
  std::optional<app_context> m_context;
  std::string m_failure;
};

} // namespace shell
