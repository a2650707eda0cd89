#include "context_job.h"
#include "shell/context_thread.h"

#include <pthread.h>

#include <cstring>

namespace shell {
namespace {

void *run_job(void *data) {
  auto &job = *static_cast<context_job *>(data);
  pthread_setname_np(pthread_self(), job.thread_name());
  job.run();
  return nullptr;
}

} // namespace

std::variant<app_context, context_thread_error>
build_context_on_thread(const char *thread_name, std::size_t stack_bytes,
                        const std::function<app_context()> &build) {
  context_job job(thread_name, build);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The stack is reserved address space; pages are committed only as the thread touches them.
  int status = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  if (status == 0)
    status = pthread_create(&thread, &attributes, run_job, &job);
  pthread_attr_destroy(&attributes);
  if (status != 0)
    return context_thread_error{context_failure::thread_not_started, std::strerror(status)};
  pthread_join(thread, nullptr);
  return job.outcome();
}

} // namespace shell
