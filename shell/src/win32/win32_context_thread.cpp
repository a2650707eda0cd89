#include "shell/context_thread.h"

#include "win32_handles.h"
#include "win32_text.h"

#include <exception>
#include <optional>
#include <string>

namespace shell {
namespace {

struct thread_job {
  const char *name;
  const std::function<app_context()> *build;
  std::optional<app_context> context;
  std::string failure;
};

// SetThreadDescription came with Windows 10 1607; older systems and Wine may lack it.
void name_thread(const char *name) {
  using describe_fn = HRESULT(WINAPI *)(HANDLE, PCWSTR);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto *describe = kernel ? reinterpret_cast<describe_fn>(reinterpret_cast<void *>(
                                GetProcAddress(kernel, "SetThreadDescription")))
                          : nullptr;
  if (describe)
    describe(GetCurrentThread(), win32::wide(name).c_str());
}

DWORD WINAPI run_job(void *data) {
  auto &job = *static_cast<thread_job *>(data);
  name_thread(job.name);
  try {
    job.context.emplace((*job.build)());
  } catch (const std::exception &failure) {
    job.failure = failure.what();
  } catch (...) {
    job.failure = "unknown failure";
  }
  return 0;
}

} // namespace

std::variant<app_context, context_thread_error>
build_context_on_thread(const char *thread_name, std::size_t stack_bytes,
                        const std::function<app_context()> &build) {
  thread_job job{thread_name, &build, std::nullopt, {}};
  // The stack is reserved address space; pages are committed only as the thread touches them.
  win32::unique_handle thread(CreateThread(nullptr, stack_bytes, run_job, &job,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread)
    return context_thread_error{context_failure::thread_not_started,
                                win32::system_message(GetLastError())};
  WaitForSingleObject(thread.get(), INFINITE);
  if (!job.context)
    return context_thread_error{context_failure::builder_failed, job.failure};
  return std::move(*job.context);
}

} // namespace shell
