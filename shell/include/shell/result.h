#pragma once

#include <string>
#include <utility>
#include <variant>

namespace shell {

// A failure that a caller can read: the text goes to stderr or back to the page unchanged.
struct error {
  std::string message;
};

// A value or an error; the shell's functions return one instead of throwing.
template <class T> class result {
public:
  result(T value) : m_state(std::move(value)) {}
  result(error failure) : m_state(std::move(failure)) {}

  bool ok() const noexcept { return std::holds_alternative<T>(m_state); }
  explicit operator bool() const noexcept { return ok(); }

  T &value() & { return std::get<T>(m_state); }
  const T &value() const & { return std::get<T>(m_state); }
  T &&value() && { return std::get<T>(std::move(m_state)); }
  const error &failure() const { return std::get<error>(m_state); }

private:
  std::variant<T, error> m_state;
};

} // namespace shell
