/*
 * Checks both directions of the text exchanged with the page. parse_bridge_message returns a
 * variant holding either a request or an error, and the first two tests cover one alternative
 * each. The rest cover the text sent back: encode_bridge_reply wraps a result or an error under
 * the call's id, and encode_for_script writes JSON that can stand inside a script element. Invalid
 * UTF-8 is refused on the way in but replaced on the way out.
 */
#include "bridge_message.h"
#include "script_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

TEST(bridge_message, well_formed_calls_are_read) {
  const struct {
    const char *name;
    std::string text;
    std::int64_t id;
    std::string op;
    json args;
  } cases[] = {
      {"command", R"({"id":1,"op":"greet","args":{"name":"Ada"}})", 1, "greet", {{"name", "Ada"}}},
      {"module operation", R"({"op":"skiff:window.minimize","args":{},"id":7})", 7,
       "skiff:window.minimize", json::object()},
      {"args may be left out", R"({"id":2,"op":"greet"})", 2, "greet", json::object()},
      {"extra fields are ignored", R"({"id":3,"op":"x","args":{},"from":"evil.example"})", 3, "x",
       json::object()},
      {"white space around", " \n{\"id\":4,\"op\":\"x\"}\t", 4, "x", json::object()},
      {"negative id", R"({"id":-5,"op":"x"})", -5, "x", json::object()},
      {"largest id", R"({"id":9223372036854775807,"op":"x"})", 9223372036854775807, "x",
       json::object()},
      {"escaped text",
       R"({"id":6,"op":"x","args":{"s":"\u00e9\u2028</script>"}})",
       6,
       "x",
       {{"s", "\xC3\xA9\xE2\x80\xA8</script>"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = shell::parse_bridge_message(c.text);
    // The streamed text is evaluated only when the assertion fails, which is when the variant
    // holds the error; on success this std::get would throw.
    ASSERT_TRUE(std::holds_alternative<shell::bridge_request>(parsed))
        << std::get<shell::bridge_message_error>(parsed).message;
    const auto &request = std::get<shell::bridge_request>(parsed);
    EXPECT_EQ(request.id, c.id);
    EXPECT_EQ(request.op, c.op);
    EXPECT_EQ(request.args, c.args);
  }
}

TEST(bridge_message, malformed_messages_get_a_readable_error) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  // The outer object, args and 5,000 arrays make 5,002 levels. The text is valid JSON with a good
  // id, yet no id is expected: the depth limit rejects the message as a whole.
  const std::string deep_args =
      R"({"id":9,"op":"x","args":{"a":)" + std::string(5'000, '[') + std::string(5'000, ']') + "}}";
  const struct {
    const char *name;
    std::string text;
    std::optional<std::int64_t> id;
    std::string says;
  } cases[] = {
      {"empty", "", std::nullopt, "not valid JSON"},
      {"not JSON", "greet Ada", std::nullopt, "not valid JSON"},
      {"cut short", R"({"id":1,"op":"gr)", std::nullopt, "not valid JSON"},
      {"two values", R"({"id":1,"op":"x"}{})", std::nullopt, "not valid JSON"},
      {"invalid UTF-8 in a string", "{\"id\":1,\"op\":\"\xFF\"}", std::nullopt, "not valid JSON"},
      {"array", R"([1,"greet",{}])", std::nullopt, "JSON object"},
      {"string", R"("greet")", std::nullopt, "JSON object"},
      {"null", "null", std::nullopt, "JSON object"},
      {"no id", R"({"op":"greet"})", std::nullopt, "\"id\""},
      {"id as text", R"({"id":"1","op":"greet"})", std::nullopt, "\"id\" must be an integer"},
      {"fractional id", R"({"id":1.5,"op":"greet"})", std::nullopt, "\"id\" must be an integer"},
      {"id null", R"({"id":null,"op":"greet"})", std::nullopt, "\"id\" must be an integer"},
      {"id too large", R"({"id":9223372036854775808,"op":"greet"})", std::nullopt, "out of range"},
      {"no op", R"({"id":2})", 2, "\"op\""},
      {"op as number", R"({"id":3,"op":5})", 3, "\"op\" must be a string"},
      {"args as array", R"({"id":4,"op":"greet","args":["Ada"]})", 4, "\"args\" must be an object"},
      {"args null", R"({"id":5,"op":"greet","args":null})", 5, "\"args\" must be an object"},
      {"deep nesting", deep, std::nullopt, "deeper"},
      {"deep arguments", deep_args, std::nullopt, "deeper"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = shell::parse_bridge_message(c.text);
    ASSERT_TRUE(std::holds_alternative<shell::bridge_message_error>(parsed));
    const auto &failure = std::get<shell::bridge_message_error>(parsed);
    // The id is reported once it has been read as a valid integer, even if op or args then fail,
    // so the error reply can still be matched to its call. Without a usable id it stays empty.
    EXPECT_EQ(failure.id, c.id);
    EXPECT_NE(failure.message.find(c.says), std::string::npos) << failure.message;
    // "last read" is part of the JSON library's own parse errors, which quote the input; that text
    // must not reach the reply.
    EXPECT_EQ(failure.message.find("last read"), std::string::npos) << failure.message;
  }
}

TEST(bridge_message, replies_are_tagged_json) {
  // Compared as text, which fixes the field order. nlohmann's default object would sort its keys
  // and put "error" before "id".
  EXPECT_EQ(shell::encode_bridge_reply(3, true, "Hello, Ada!"),
            R"({"id":3,"ok":true,"value":"Hello, Ada!"})");
  EXPECT_EQ(shell::encode_bridge_reply(4, false, "command Greet not found"),
            R"({"id":4,"ok":false,"error":"command Greet not found"})");
  EXPECT_EQ(shell::encode_bridge_reply(std::nullopt, false, "bridge message has no \"id\""),
            R"({"id":null,"ok":false,"error":"bridge message has no \"id\""})");
  EXPECT_EQ(shell::encode_bridge_reply(5, true, nullptr), R"({"id":5,"ok":true,"value":null})");

  const auto reply = shell::encode_bridge_reply(6, false, "bad byte \xFF here");
  // json::parse refuses invalid UTF-8, so parsing the reply at all shows that the stray byte was
  // replaced.
  EXPECT_EQ(json::parse(reply)["error"], "bad byte \xEF\xBF\xBD here");
}

TEST(bridge_message, script_text_cannot_break_out_of_its_script) {
  const std::string hostile = "</script><script>alert('x')</script>\"\\ & \xE2\x80\xA8\xE2\x80\xA9"
                              "<!-- \n\x01";
  const json value = {{"text", hostile}, {"list", {hostile, 1, nullptr}}};
  const auto encoded = shell::encode_for_script(value);

  for (const std::string_view forbidden : {"<", ">", "&", "\xE2\x80\xA8", "\xE2\x80\xA9", "\n"})
    EXPECT_EQ(encoded.find(forbidden), std::string::npos)
        << "found " << forbidden << " in " << encoded;
  // Parsing back to the same value shows that the characters were escaped, not dropped.
  EXPECT_EQ(json::parse(encoded), value);
}

TEST(bridge_message, script_text_replaces_invalid_utf8) {
  // Building a json value does not check its bytes; nlohmann's default dump() would throw on them,
  // so the encoder has to replace them instead.
  const auto encoded = shell::encode_for_script(json("caf\xE9 \xF0\x9F"));
  EXPECT_EQ(json::parse(encoded), json("caf\xEF\xBF\xBD \xEF\xBF\xBD"));
}

} // namespace
