/*
 * Keeps what a builder made, or the text of what it threw, until outcome collects it.
 */
#include "context_job.h"

#include <exception>
#include <utility>

namespace shell {

void context_job::run() noexcept {
  try {
    m_context.emplace(m_build());
  } catch (const std::exception &failure) {
    m_failure = failure.what();
  } catch (...) {
    m_failure = "unknown failure";
  }
}

std::variant<app_context, context_thread_error> context_job::outcome() {
  if (!m_context)
    return context_thread_error{context_failure::builder_failed, m_failure};
  // This empties the stored context of its content, so collect it once.
  return std::move(*m_context);
}

} // namespace shell
