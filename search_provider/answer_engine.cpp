/*
 * Loads JavaScript modules into one JavaScriptCore context and calls two functions of answers.js
 * there. load() evaluates the modules in the order given, takes answer and describe from the
 * shared horaloModules table and then deletes that table. Later queries pass through call(), which
 * returns a fallback JSON text when the script throws or gives something other than a string.
 */
#include "answer_engine.h"

#include "module_script.h"

namespace horalo::search {
namespace {

std::string exception_text(JSCContext *context) {
  JSCException *exception = jsc_context_get_exception(context);
  if (!exception)
    return "no value";
  gchar *report = jsc_exception_report(exception);
  // The exception belongs to the context, so its report is copied out before the exception is
  // cleared.
  std::string text = report ? report : "exception";
  g_free(report);
  jsc_context_clear_exception(context);
  return text;
}

// A data module's value, read as JSON, under its file name as a script module's exports would be;
// false when the text is not JSON after all.
bool define_data_module(JSCContext *context, const std::string &name, const std::string &json) {
  gobject_ptr<JSCValue> value(jsc_value_new_from_json(context, json.c_str()));
  if (!value || jsc_context_get_exception(context)) {
    // Cleared so that the later exception checks on this context do not see a failed parse; load()
    // then tries the same source as a script.
    jsc_context_clear_exception(context);
    return false;
  }
  // The name and value go in as arguments, so neither needs quoting for JavaScript. The table has
  // no prototype, so a lookup finds only modules that were defined.
  gobject_ptr<JSCValue> define(jsc_context_evaluate(
      context,
      "(name, value) => { (globalThis.horaloModules ||= Object.create(null))[name] = "
      "Object.freeze({ default: value }); }",
      -1));
  gobject_ptr<JSCValue> defined(jsc_value_function_call(define.get(), G_TYPE_STRING, name.c_str(),
                                                        JSC_TYPE_VALUE, value.get(), G_TYPE_NONE));
  return !jsc_context_get_exception(context);
}

} // namespace

std::unique_ptr<answer_engine> answer_engine::load(const std::vector<module_source> &modules,
                                                   std::string &failure,
                                                   const std::function<void()> &between) {
  auto engine = std::unique_ptr<answer_engine>(new answer_engine());
  engine->m_context.reset(jsc_context_new());
  JSCContext *context = engine->m_context.get();
  for (const auto &[name, source] : modules) {
    if (const auto json = data_module_json(source);
        json && define_data_module(context, name, *json)) {
      if (between)
        between();
      continue;
    }
    const auto script = classic_script(name, source);
    if (!script) {
      failure = name + ": an import or export line of an unknown form";
      return nullptr;
    }
    // The address gives the module's name to exception reports, with lines counted from 1.
    const std::string uri = "horalo:///" + name;
    gobject_ptr<JSCValue> result(jsc_context_evaluate_with_source_uri(
        context, script->data(), static_cast<gssize>(script->size()), uri.c_str(), 1));
    // A script's failure shows as a pending exception on the context; the value it returns is not
    // used.
    if (jsc_context_get_exception(context)) {
      failure = name + ": " + exception_text(context);
      return nullptr;
    }
    // Runs after each module that loaded, so a caller can do work of its own during a long load;
    // an empty function is allowed.
    if (between)
      between();
  }
  gobject_ptr<JSCValue> answers(jsc_context_evaluate(context, "horaloModules['answers.js']", -1));
  // Covers both a missing answers.js and a missing table: the lookup then gives undefined or
  // throws, and neither yields an object.
  if (!answers || !jsc_value_is_object(answers.get())) {
    failure = "answers.js did not load";
    return nullptr;
  }
  // Taken before the table is deleted; holding the two functions keeps them and what they refer to
  // alive.
  engine->m_answer.reset(jsc_value_object_get_property(answers.get(), "answer"));
  engine->m_describe.reset(jsc_value_object_get_property(answers.get(), "describe"));
  if (!jsc_value_is_function(engine->m_answer.get()) ||
      !jsc_value_is_function(engine->m_describe.get())) {
    failure = "answers.js lacks answer or describe";
    return nullptr;
  }
  // The answers keep what they use; the rest, the place index's text among it, may be collected.
  gobject_ptr<JSCValue> dropped(
      jsc_context_evaluate(context, "delete globalThis.horaloModules", -1));
  return engine;
}

std::string answer_engine::call(JSCValue *function, const std::string &text, double now_ms,
                                std::string_view clock, const char *otherwise) {
  // A string_view need not end in a null character, so the name is copied to get a C string.
  const std::string clock_name(clock);
  gobject_ptr<JSCValue> result(jsc_value_function_call(function, G_TYPE_STRING, text.c_str(),
                                                       G_TYPE_DOUBLE, now_ms, G_TYPE_STRING,
                                                       clock_name.c_str(), G_TYPE_NONE));
  if (jsc_context_get_exception(m_context.get())) {
    // One query the modules cannot answer leaves the next one to them.
    jsc_context_clear_exception(m_context.get());
    return otherwise;
  }
  // A function that returns undefined or an object also ends in the fallback.
  if (!result || !jsc_value_is_string(result.get()))
    return otherwise;
  gchar *raw = jsc_value_to_string(result.get());
  std::string out = raw ? raw : otherwise;
  g_free(raw);
  return out;
}

std::string answer_engine::answer(const std::string &terms, double now_ms, std::string_view clock) {
  // The fallback is an empty JSON list, so a failed query reads as one without answers.
  return call(m_answer.get(), terms, now_ms, clock, "[]");
}

std::string answer_engine::describe(const std::string &id, double now_ms, std::string_view clock) {
  // The fallback here is JSON null, since a single description is asked for and not a list.
  return call(m_describe.get(), id, now_ms, clock, "null");
}

} // namespace horalo::search
