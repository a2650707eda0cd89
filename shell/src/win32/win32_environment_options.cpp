/*
 * Implements the COM objects that tell WebView2 how to set up its environment. One object
 * describes a custom scheme and the origins allowed to use it; the other holds that description
 * and hands it over when the engine asks for scheme registrations. Strings and arrays leave in
 * memory from the COM task allocator, which the engine frees, while the objects themselves live by
 * reference counts.
 */
#include "win32_environment_options.h"

#include "win32_com_object.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace shell::win32 {
namespace {

// Text the engine takes ownership of and frees with CoTaskMemFree.
HRESULT copy_out(const std::wstring &text, LPWSTR *out) {
  if (!out)
    return E_POINTER;
  // Counts the terminator: with two-byte wchar_t, "app" takes (3 + 1) * 2 = 8 bytes, and an empty
  // text still takes 2.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out)
    return E_OUTOFMEMORY;
  std::memcpy(*out, text.c_str(), bytes);
  return S_OK;
}

// Describes one scheme to the engine. Reference counting and interface lookup come from
// com_object, so only the properties are implemented here.
class scheme_registration final : public com_object<ICoreWebView2CustomSchemeRegistration> {
public:
  scheme_registration(std::wstring scheme, std::wstring origin)
      : com_object(IID_ICoreWebView2CustomSchemeRegistration),
        m_scheme(std::move(scheme)), m_origins{std::move(origin)} {}

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR *name) override {
    return copy_out(m_scheme, name);
  }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL *secure) override {
    *secure = m_secure;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL secure) override {
    m_secure = secure;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32 *count, LPWSTR **origins) override {
    *count = 0;
    *origins = static_cast<LPWSTR *>(CoTaskMemAlloc(m_origins.size() * sizeof(LPWSTR)));
    if (!*origins)
      return E_OUTOFMEMORY;
    // The count doubles as the index of the next free slot, so it rises only after that slot holds
    // a copy.
    for (const auto &origin : m_origins) {
      if (FAILED(copy_out(origin, &(*origins)[*count])))
        return E_OUTOFMEMORY;
      ++*count;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR *origins) override {
    // Replaces the whole list and copies each string, so the caller's array is not needed
    // afterwards.
    m_origins.assign(origins, origins + count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL *authority) override {
    *authority = m_authority;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL authority) override {
    m_authority = authority;
    return S_OK;
  }

private:
  std::wstring m_scheme;
  std::vector<std::wstring> m_origins;
  // Unless a setter changes them, the scheme counts as secure and its addresses have a host part.
  BOOL m_secure = TRUE;
  BOOL m_authority = TRUE;
};

// The first options interface and the one that carries scheme registrations; the engine asks
// for the others it knows and goes with its defaults when we have none.
class environment_options final : public ICoreWebView2EnvironmentOptions,
                                  public ICoreWebView2EnvironmentOptions4 {
public:
  explicit environment_options(com_ptr<ICoreWebView2CustomSchemeRegistration> scheme)
      : m_scheme(std::move(scheme)) {}

  // Each of the two interfaces brings its own IUnknown base, so the cast decides which pointer the
  // caller gets. IUnknown is answered through the first interface each time, because COM compares
  // that pointer to tell whether two interfaces belong to one object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions))
      *out = static_cast<ICoreWebView2EnvironmentOptions *>(this);
    else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions4))
      *out = static_cast<ICoreWebView2EnvironmentOptions4 *>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out carries a reference that the caller must release.
    AddRef();
    return S_OK;
  }
  // This one override serves both interface bases, so references taken through either share a
  // single count.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0)
      delete this;
    return left;
  }

  // Answers with an allocated empty string, not null, to say that nothing is set. The text
  // properties here all do so, and their setters refuse with E_NOTIMPL, which keeps the options
  // fixed after construction.
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR *value) override {
    return copy_out(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR *value) override { return copy_out(L"", value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR *value) override {
    return copy_out(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL *allow) override {
    *allow = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
    return E_NOTIMPL;
  }

  // Returns an array of one element. The engine frees the array and releases the element.
  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32 *count, ICoreWebView2CustomSchemeRegistration ***registrations) override {
    *registrations = static_cast<ICoreWebView2CustomSchemeRegistration **>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration *)));
    if (!*registrations)
      return E_OUTOFMEMORY;
    (*registrations)[0] = m_scheme.get();
    // Pays for the reference the engine will release; without it, that release would use up the
    // one m_scheme owns.
    m_scheme->AddRef();
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration **) override {
    return E_NOTIMPL;
  }

private:
  // Private, so the object cannot be put on the stack or deleted from outside; Release() is what
  // destroys it.
  virtual ~environment_options() = default;
  com_ptr<ICoreWebView2CustomSchemeRegistration> m_scheme;
  // Starts at 1 for the creator, which is why the new object is adopted and not shared.
  std::atomic<ULONG> m_references{1};
};

} // namespace

com_ptr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring_view scheme,
                                                                  std::wstring_view origin) {
  // The registration starts with a count of 1. Passing the pointer by copy raises it to 2, and the
  // end of this function drops it back to 1, held by the options object.
  auto registration = com_ptr<ICoreWebView2CustomSchemeRegistration>::adopt(
      new scheme_registration(std::wstring(scheme), std::wstring(origin)));
  return com_ptr<ICoreWebView2EnvironmentOptions>::adopt(
      static_cast<ICoreWebView2EnvironmentOptions *>(new environment_options(registration)));
}

} // namespace shell::win32
