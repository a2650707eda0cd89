#pragma once

#include <windows.h>

#include <unknwn.h>

#include <atomic>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>

namespace shell::win32 {

// Reference counting and QueryInterface for an object that implements one COM interface
// (and IUnknown) for the shell.
template <class Interface> class com_object : public Interface {
public:
  explicit com_object(const IID &iid) noexcept : m_iid(iid) {}
  virtual ~com_object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, m_iid)) {
      *out = static_cast<Interface *>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0)
      delete this;
    return left;
  }

private:
  const IID &m_iid;
  std::atomic<ULONG> m_references{1};
};

// A WebView2 completion or event handler around a function. Nothing thrown crosses into the
// engine: a failure becomes E_FAIL for the call that raised it.
template <class Interface, class... Args> class handler final : public com_object<Interface> {
public:
  handler(const IID &iid, std::function<HRESULT(Args...)> body)
      : com_object<Interface>(iid), m_body(std::move(body)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    try {
      return m_body(args...);
    } catch (...) {
      return E_FAIL;
    }
  }

private:
  std::function<HRESULT(Args...)> m_body;
};

// A new handler with one reference, for the caller to hand to the engine and release.
template <class Interface, class... Args, class F>
Interface *make_handler(const IID &iid, F &&body) {
  return new handler<Interface, Args...>(iid,
                                         std::function<HRESULT(Args...)>(std::forward<F>(body)));
}

} // namespace shell::win32
