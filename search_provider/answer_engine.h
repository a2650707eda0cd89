#pragma once

#include "shell/gio_handles.h"

#include <jsc/jsc.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horalo::search {

using shell::gobject_ptr;

// A module by file name and its source.
using module_source = std::pair<std::string, std::string>;

// The page's modules and the provider's answers.js, run in one JavaScriptCore context that
// lives as long as the provider: the place index is prepared once, and every query is answered
// from memory.
class answer_engine {
public:
  // The modules in the order they import each other, answers.js last; nothing and the reason
  // when one cannot be run. `between` runs after each module, so other work can go on meanwhile.
  static std::unique_ptr<answer_engine> load(const std::vector<module_source> &modules,
                                             std::string &failure,
                                             const std::function<void()> &between = {});

  // JSON of the answers to a query's terms (a JSON array of strings), or "[]".
  std::string answer(const std::string &terms, double now_ms, std::string_view clock);
  // JSON of a result id read back, or "null".
  std::string describe(const std::string &id, double now_ms, std::string_view clock);

private:
  std::string call(JSCValue *function, const std::string &text, double now_ms,
                   std::string_view clock, const char *otherwise);

  gobject_ptr<JSCContext> m_context;
  gobject_ptr<JSCValue> m_answer;
  gobject_ptr<JSCValue> m_describe;
};

} // namespace horalo::search
