/*
 * Serves the page's three opener calls: handle checks the string argument, runs the matching
 * desktop action and lets answer turn its result into the reply. An unknown operation returns
 * false with the reply untouched; a known one returns true, even when it was rejected.
 */
#include "opener_plugin.h"

#include "call_args.h"

#include <array>
#include <span>
#include <utility>

namespace shell {
namespace {

void answer(const result<bool> &done, responder &reply) {
  if (done)
    reply.resolve(nullptr);
  else
    reply.reject(done.failure().message);
}

class opener_plugin final : public plugin {
public:
  opener_plugin(opener_actions actions, std::string_view links_script)
      : m_actions(std::move(actions)), m_scripts{links_script} {}

  std::string_view name() const override { return "opener"; }

  std::span<const std::string_view> page_scripts() const override { return m_scripts; }

  bool handle(const module_call &call, responder &reply) override {
    const char *argument = call.operation == "open_url" ? "url" : "path";
    if (call.operation != "open_url" && call.operation != "open_path" &&
        call.operation != "reveal_item")
      return false;
    auto value = string_arg(call.args, argument);
    if (!value) {
      reply.reject(std::string("missing string argument `") + argument + "`");
    } else if (call.operation == "open_url") {
      // The scope is looked up under this plug-in's own name, and an address that no scope allows
      // is refused without running the action.
      if (call.permissions.url_in_scope(name(), *value))
        answer(m_actions.open_address(*value), reply);
      else
        reply.reject("the URL " + *value + " is not allowed by the opener's scope");
    } else if (call.operation == "open_path") {
      answer(m_actions.open_item(*value), reply);
    } else {
      answer(m_actions.reveal_item(*value), reply);
    }
    return true;
  }

private:
  opener_actions m_actions;
  // Holds a view, not a copy, so the script text must outlive the plug-in.
  std::array<std::string_view, 1> m_scripts;
};

} // namespace

std::unique_ptr<plugin> make_opener_plugin(opener_actions actions, std::string_view links_script) {
  return std::make_unique<opener_plugin>(std::move(actions), links_script);
}

} // namespace shell
