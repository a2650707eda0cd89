#include "win32_single_instance.h"

#include "shell/instance_request.h"
#include "win32_text.h"

namespace shell::win32 {
namespace {

constexpr const wchar_t *k_listener_class = L"shell.instance-listener";
// How long a later start waits for the running instance: its window comes within moments of
// its claim, and an instance that is ending lets go of the mutex.
constexpr int k_wait_rounds = 50;
constexpr DWORD k_wait_round_ms = 100;
constexpr UINT k_answer_timeout_ms = 5000;

UINT present_message() {
  static const UINT message = RegisterWindowMessageW(L"shell.instance-present");
  return message;
}

LRESULT CALLBACK listener_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == present_message()) {
    auto *guard = reinterpret_cast<instance_guard *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (guard && guard->present)
      guard->present();
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

result<instance_role> listen(instance_guard &guard, const std::wstring &name) {
  WNDCLASSEXW kind{};
  kind.cbSize = sizeof kind;
  kind.lpfnWndProc = listener_procedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = k_listener_class;
  if (!RegisterClassExW(&kind) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return error{"cannot register the instance window: " + system_message(GetLastError())};
  guard.listener.reset(CreateWindowExW(0, k_listener_class, name.c_str(), 0, 0, 0, 0, 0,
                                       HWND_MESSAGE, nullptr, kind.hInstance, nullptr));
  if (!guard.listener)
    return error{"cannot make the instance window: " + system_message(GetLastError())};
  SetWindowLongPtrW(guard.listener.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&guard));
  return instance_role::claimed;
}

} // namespace

std::wstring instance_name(const std::string &identifier, const std::wstring &data_folder) {
  // The digest keeps two data folders apart; Local\ keeps it to this session of this user.
  return wide(instance_bus_name(identifier, narrow(data_folder), false));
}

result<instance_role> claim_instance(instance_guard &guard, const std::wstring &name) {
  guard.mutex.reset(CreateMutexW(nullptr, TRUE, (L"Local\\" + name).c_str()));
  if (!guard.mutex)
    return error{"cannot claim the single instance: " + system_message(GetLastError())};
  if (GetLastError() != ERROR_ALREADY_EXISTS)
    return listen(guard, name);
  for (int round = 0; round < k_wait_rounds; ++round) {
    if (HWND running = FindWindowExW(HWND_MESSAGE, nullptr, k_listener_class, name.c_str())) {
      DWORD process = 0;
      GetWindowThreadProcessId(running, &process);
      // The running instance may bring its window to the front, which Windows allows only to
      // the process the user started last.
      AllowSetForegroundWindow(process);
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutW(running, present_message(), 0, 0, SMTO_ABORTIFHUNG,
                              k_answer_timeout_ms, &answer) &&
          answer == 1)
        return instance_role::presented;
      return error{"the running instance does not answer"};
    }
    // The running instance ended (or was ending) before it could answer: this start takes over.
    const DWORD waited = WaitForSingleObject(guard.mutex.get(), k_wait_round_ms);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
      return listen(guard, name);
  }
  return error{"the running instance does not answer"};
}

} // namespace shell::win32
