#include "context_job.h"
#include "shell/context_thread.h"

#include "win32_handles.h"
#include "win32_text.h"

namespace shell {
namespace {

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
  auto &job = *static_cast<context_job *>(data);
  name_thread(job.thread_name());
  job.run();
  return 0;
}

} // namespace

std::variant<app_context, context_thread_error>
build_context_on_thread(const char *thread_name, std::size_t stack_bytes,
                        const std::function<app_context()> &build) {
  context_job job(thread_name, build);
  // The stack is reserved address space; pages are committed only as the thread touches them.
  win32::unique_handle thread(CreateThread(nullptr, stack_bytes, run_job, &job,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread)
    return context_thread_error{context_failure::thread_not_started,
                                win32::system_message(GetLastError())};
  WaitForSingleObject(thread.get(), INFINITE);
  return job.outcome();
}

} // namespace shell
