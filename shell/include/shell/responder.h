#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

namespace shell {

// Answers one bridge call exactly once: the first answer wins, later ones are ignored.
class responder {
public:
  using send_fn = std::function<void(bool ok, nlohmann::json payload)>;

  explicit responder(send_fn send) : m_send(std::move(send)) {}
  responder(const responder &) = delete;
  responder &operator=(const responder &) = delete;
  // A call is never left pending: one that nobody answered is rejected when its responder goes.
  ~responder() { reject("the call ended without an answer"); }

  void resolve(nlohmann::json value) { answer(true, std::move(value)); }
  void reject(std::string message) { answer(false, std::move(message)); }
  bool answered() const noexcept { return m_answered; }

private:
  void answer(bool ok, nlohmann::json payload) {
    if (m_answered)
      return;
    m_answered = true;
    m_send(ok, std::move(payload));
  }

  send_fn m_send;
  bool m_answered = false;
};

} // namespace shell
