#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

namespace shell {

// Answers one bridge call exactly once: the first answer goes, later ones are ignored, and a call
// that nobody answered is rejected when its responder goes. Backends only carry the answer to the
// page; `send` must not throw, since the last answer may come from the destructor.
class responder {
public:
  using send_fn = std::function<void(bool ok, const nlohmann::json &payload)>;

  explicit responder(send_fn send) : m_send(std::move(send)) { unanswered(); }
  responder(const responder &) = delete;
  responder &operator=(const responder &) = delete;
  ~responder() { answer(false, unanswered()); }

  void resolve(nlohmann::json value) { answer(true, value); }
  void reject(std::string message) { answer(false, nlohmann::json(std::move(message))); }
  bool answered() const noexcept { return m_answered; }

private:
  // Made with the first responder, so rejecting an unanswered call allocates nothing.
  static const nlohmann::json &unanswered() {
    static const nlohmann::json text = "the call ended without an answer";
    return text;
  }

  void answer(bool ok, const nlohmann::json &payload) {
    if (m_answered)
      return;
    m_answered = true;
    m_send(ok, payload);
  }

  send_fn m_send;
  bool m_answered = false;
};

} // namespace shell
