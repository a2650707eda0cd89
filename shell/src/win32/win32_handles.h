#pragma once

#include <windows.h>

#include <objbase.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace shell::win32 {

struct handle_closer {
  void operator()(HANDLE handle) const noexcept {
    if (handle && handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
  }
};
using unique_handle = std::unique_ptr<void, handle_closer>;

struct window_destroyer {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using unique_window = std::unique_ptr<std::remove_pointer_t<HWND>, window_destroyer>;

struct library_freer {
  void operator()(HMODULE library) const noexcept { FreeLibrary(library); }
};
using unique_library = std::unique_ptr<std::remove_pointer_t<HMODULE>, library_freer>;

// Text that a COM method hands over and the caller frees.
struct co_task_freer {
  void operator()(void *memory) const noexcept { CoTaskMemFree(memory); }
};
using co_text = std::unique_ptr<wchar_t, co_task_freer>;

// Owns one reference to a COM object.
template <class T> class com_ptr {
public:
  com_ptr() = default;
  com_ptr(std::nullptr_t) {}
  // Takes a reference the caller already holds.
  static com_ptr adopt(T *raw) noexcept {
    com_ptr owned;
    owned.m_raw = raw;
    return owned;
  }
  // Adds a reference of its own.
  static com_ptr share(T *raw) noexcept {
    if (raw)
      raw->AddRef();
    return adopt(raw);
  }
  com_ptr(const com_ptr &other) noexcept : m_raw(other.m_raw) {
    if (m_raw)
      m_raw->AddRef();
  }
  com_ptr(com_ptr &&other) noexcept : m_raw(std::exchange(other.m_raw, nullptr)) {}
  com_ptr &operator=(com_ptr other) noexcept {
    std::swap(m_raw, other.m_raw);
    return *this;
  }
  ~com_ptr() { reset(); }

  void reset() noexcept {
    if (auto *raw = std::exchange(m_raw, nullptr))
      raw->Release();
  }
  T *get() const noexcept { return m_raw; }
  T *operator->() const noexcept { return m_raw; }
  explicit operator bool() const noexcept { return m_raw != nullptr; }
  // For an out parameter: drops what it holds and lets the callee fill it.
  T **put() noexcept {
    reset();
    return &m_raw;
  }
  template <class U> com_ptr<U> query(REFIID iid) const noexcept {
    com_ptr<U> other;
    if (m_raw)
      m_raw->QueryInterface(iid, reinterpret_cast<void **>(other.put()));
    return other;
  }

private:
  T *m_raw = nullptr;
};

} // namespace shell::win32
