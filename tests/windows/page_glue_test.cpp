// The WebView2 glue against a double of the engine: what a page request, a navigation, a new
// window and a bridge message come to.

#include "web_view_double.h"

#include "../unit/asset_fixture.h"
#include "permissions_data.h"
#include "shell/asset_response.h"
#include "win32_page_glue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

namespace wv = web_view_double;
using nlohmann::json;
using shell::win32::com_ptr;

constexpr std::string_view k_origin = "app://localhost";
constexpr std::string_view k_policy = "default-src 'self'";
// The run key that messages carry unless a test passes another; receive() gives the glue the same
// one to compare with.
constexpr std::string_view k_key = "00112233445566778899aabbccddeeff";

// Builds the whole header block the glue should write: the content type, the answer's other
// headers in their order, then the policy. Lines are joined by CR LF with none after the last, and
// the tests compare the block as one string, so order and separators count.
std::string expected_headers(const shell::asset_response &answer, bool with_policy) {
  std::string block = "Content-Type: " + answer.content_type;
  for (const auto &[name, value] : answer.headers)
    block += "\r\n" + name + ": " + value;
  if (with_policy)
    block += "\r\nContent-Security-Policy: " + std::string(k_policy);
  return block;
}

// Serves requests from a small asset table through the glue. Environment and assets are members,
// so several requests in one test are answered from the same table.
class page_requests : public ::testing::Test {
protected:
  // The font's length is given because its bytes hold a NUL: built from the literal alone, the
  // string would end after "wOF2", at 4 bytes instead of 6.
  page_requests() {
    m_assets.file("/index.html", "<!doctype html><p>board</p>")
        .file("/Rubik-Light.woff2", std::string("wOF2\0\1", 6));
  }
  // Passes one request through the glue and returns its event arguments, on which the double has
  // recorded the response.
  com_ptr<wv::resource_requested> serve(const std::string &uri) {
    auto args = com_ptr<wv::resource_requested>::adopt(new wv::resource_requested(uri));
    EXPECT_EQ(shell::win32::serve_page_request(m_environment.get(), args.get(), k_origin,
                                               m_assets.provider(), k_policy),
              S_OK);
    return args;
  }
  com_ptr<wv::environment> m_environment = com_ptr<wv::environment>::adopt(new wv::environment);
  asset_fixture m_assets;
};

// The headers, status and body are the ones the Linux backend hands WebKitGTK for the same
// request; only the content security policy travels as a header here.
TEST_F(page_requests, each_request_gets_the_answer_of_the_asset_table_with_its_headers) {
  const struct {
    std::string uri;
    // Whether the policy header is expected. It is true for the missing script too, because a HTML
    // page answers that request.
    bool html;
  } cases[] = {
      {"app://localhost/index.html", true},
      {"app://localhost/", true},
      {"app://localhost/Rubik-Light.woff2", false},
      {"app://localhost/no/such/file.js", true}, // the fallback page
      {"app://localhost/%2e%2e/%2e%2e/windows/win.ini", true},
      {"app://localhost/index.html?x=%00#\"'</script>", true},
  };
  for (const auto &c : cases) {
    const auto args = serve(c.uri);
    // This has to stop the test on failure: without a response given() is null, and the lines
    // below read through it.
    ASSERT_EQ(args->responses_set, 1) << c.uri;
    const wv::response *given = args->given();
    // The expected answer comes from the shared asset code for the same address, so this test
    // covers how the glue carries an answer over, not which answer is chosen.
    const shell::asset_response expected =
        shell::answer_asset_request(c.uri, k_origin, m_assets.provider());
    EXPECT_EQ(given->status, expected.status) << c.uri;
    EXPECT_EQ(given->headers, expected_headers(expected, c.html)) << c.uri;
    EXPECT_EQ(given->body, expected.body) << c.uri;
  }
}

TEST_F(page_requests, another_path_gets_the_fallback_page) {
  const auto page = serve("app://localhost/index.html");
  const auto other = serve("app://localhost/settings/unknown");
  EXPECT_EQ(other->given()->status, 200);
  EXPECT_EQ(other->given()->body, page->given()->body);
  const std::string body(page->given()->body.begin(), page->given()->body.end());
  // Comparing with the literal page rules out that the two bodies above are equal only because
  // both are empty.
  EXPECT_EQ(body, "<!doctype html><p>board</p>");
}

TEST(navigation, only_addresses_on_our_origin_go_ahead) {
  const struct {
    std::string uri;
    bool allowed;
  } cases[] = {
      {"app://localhost/index.html", true},
      {"app://localhost/", true},
      {"app://localhost/index.html#pins", true},
      {"https://example.com/", false},
      {"http://localhost/index.html", false},
      {"app://localhost.example.com/", false},
      {"app://evil@localhost/", false},
      {"APP://LOCALHOST/", false},
      {"about:blank", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<p>x</p>", false},
      {"file:///C:/Windows/win.ini", false},
      {"", false},
  };
  for (const auto &c : cases) {
    auto args = com_ptr<wv::navigation_starting>::adopt(new wv::navigation_starting(c.uri));
    EXPECT_EQ(shell::win32::refuse_foreign_navigation(args.get(), k_origin), S_OK);
    // The double starts out not cancelled, so an allowed address may be left untouched. The
    // handler returns S_OK in both cases; only the cancel flag tells them apart.
    EXPECT_EQ(args->cancelled == FALSE, c.allowed) << c.uri;
  }
}

TEST(new_window, goes_to_the_opener_and_never_opens_a_view) {
  auto args = com_ptr<wv::new_window_requested>::adopt(
      new wv::new_window_requested("https://example.com/a"));
  std::vector<std::string> opened;
  EXPECT_EQ(shell::win32::hand_new_window_to_opener(
                args.get(), [&](const std::string &address) { opened.push_back(address); }),
            S_OK);
  // Handled without a window given is how WebView2 is told to open none itself. If the flag stayed
  // unset, the engine would open its own window besides the opener's.
  EXPECT_TRUE(args->handled);
  EXPECT_EQ(args->new_windows_given, 0);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a"});
}

// One web view's bridge with Horalo's own grants; the window module is ours to answer as each
// case needs.
class bridge_messages : public ::testing::Test {
protected:
  using module_fn =
      std::function<bool(std::string_view, const shell::module_call &, shell::responder &)>;

  // Runs one message through the glue and returns the replies it posted, parsed. An empty list
  // means the message was dropped without a reply, which is a different outcome from a reply with
  // ok false. A reply that is not JSON makes the parser throw, which fails the test.
  std::vector<json> receive(const std::string &source, std::optional<std::string> text,
                            bool load_failed = false) {
    auto args = com_ptr<wv::message_received>::adopt(new wv::message_received(source, text));
    const shell::win32::message_context context{k_origin, k_key, load_failed, "main", "main"};
    const shell::module_router modules =
        [this](std::string_view module, const shell::module_call &call, shell::responder &reply) {
          // Counted before the module runs, so a module that throws or never answers is counted
          // too.
          ++module_calls;
          return window_module(module, call, reply);
        };
    const shell::bridge_targets targets{m_permissions, m_commands, modules};
    std::vector<json> posted;
    EXPECT_EQ(shell::win32::receive_web_message(
                  args.get(), context, targets,
                  [&posted](const std::string &reply) { posted.push_back(json::parse(reply)); }),
              S_OK);
    return posted;
  }

  // Writes a well-formed call with no arguments; tests vary the key to get one that is refused.
  static std::string call(std::int64_t id, std::string_view op, std::string_view key = k_key) {
    return json{{"id", id}, {"op", op}, {"args", json::object()}, {"key", key}}.dump();
  }

  // Looked up when a message arrives, so a test can assign another module between two calls of
  // receive().
  module_fn window_module = [](std::string_view, const shell::module_call &,
                               shell::responder &reply) {
    reply.resolve("minimised");
    return true;
  };
  // Adds up over the receive() calls of one test; zero shows that the refusal came before any
  // module was reached. Each test starts from zero, since googletest makes a new fixture for it.
  int module_calls = 0;

private:
  shell::permission_authority m_permissions = horalo::make_permission_authority();
  shell::command_handler m_commands = shell::no_commands;
};

TEST_F(bridge_messages, a_call_from_our_document_is_answered_once) {
  const auto posted = receive("app://localhost/index.html", call(7, "skiff:window.minimize"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], (json{{"id", 7}, {"ok", true}, {"value", "minimised"}}));
  EXPECT_EQ(module_calls, 1);
}

TEST_F(bridge_messages, a_message_from_another_document_is_refused_unread) {
  // These senders get no reply at all, not even an error.
  for (const std::string source :
       {"https://example.com/", "app://localhost.example.com/", "about:blank", "null", ""}) {
    EXPECT_TRUE(receive(source, call(1, "skiff:window.minimize")).empty()) << source;
  }
  // Our address, but the document there failed to load: it is not the page we served.
  EXPECT_TRUE(
      receive("app://localhost/index.html", call(1, "skiff:window.minimize"), true).empty());
  EXPECT_EQ(module_calls, 0);
}

// The keys are an empty one, one of the right length with other digits, and the first eight digits
// of the right one, so a comparison of only the leading part would be caught. The sender is our
// document, so unlike a foreign one it gets an error that carries its id.
TEST_F(bridge_messages, a_call_without_the_run_key_is_refused_with_an_answer) {
  for (const std::string_view key : {"", "ffeeddccbbaa99887766554433221100", "00112233"}) {
    const auto posted = receive("app://localhost/", call(3, "skiff:window.minimize", key));
    ASSERT_EQ(posted.size(), 1u) << key;
    EXPECT_EQ(posted[0]["id"], 3);
    EXPECT_EQ(posted[0]["ok"], false);
  }
  EXPECT_EQ(module_calls, 0);
}

// The error repeats the id if the message is an object with a number there, even when the rest is
// unusable: an op of 17 still gives 9. The string "9" is no such id and gives null, as does text
// that does not parse.
TEST_F(bridge_messages, a_malformed_message_gets_exactly_one_error) {
  const struct {
    std::optional<std::string> text;
    json id;
  } cases[] = {
      {std::nullopt, nullptr}, // posted as JSON, not as text
      {"", nullptr},
      {"not json", nullptr},
      {"[1,2,3]", nullptr},
      {R"({"id":9})", 9},
      {R"({"id":9,"op":17,"args":{},"key":"x"})", 9},
      {R"({"id":"9","op":"skiff:window.minimize"})", nullptr},
      {std::string(1 << 16, '{'), nullptr},
  };
  // The last text is 65,536 opening braces, nesting that must end in an ordinary error; the cut to
  // 40 characters keeps it out of the failure output.
  for (const auto &c : cases) {
    const auto posted = receive("app://localhost/index.html", c.text);
    ASSERT_EQ(posted.size(), 1u) << c.text.value_or("(json)").substr(0, 40);
    EXPECT_EQ(posted[0]["ok"], false);
    EXPECT_EQ(posted[0]["id"], c.id) << c.text.value_or("(json)").substr(0, 40);
  }
  EXPECT_EQ(module_calls, 0);
}

// The first answer wins: the reject after resolve(1) changes nothing and posts nothing.
TEST_F(bridge_messages, a_module_that_answers_twice_or_never_still_answers_once) {
  window_module = [](std::string_view, const shell::module_call &, shell::responder &reply) {
    reply.resolve(1);
    reply.reject("too late");
    return true;
  };
  auto posted = receive("app://localhost/", call(4, "skiff:window.minimize"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], (json{{"id", 4}, {"ok", true}, {"value", 1}}));

  // Returning true claims the call without answering it. The glue must then post an error itself,
  // or the page would wait for call 5 without end.
  window_module = [](std::string_view, const shell::module_call &, shell::responder &) {
    return true;
  };
  posted = receive("app://localhost/", call(5, "skiff:window.minimize"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["id"], 5);
  EXPECT_EQ(posted[0]["ok"], false);

  // The return type is spelled out because a body that only throws is deduced as void, which does
  // not convert to a function returning bool.
  window_module = [](std::string_view, const shell::module_call &, shell::responder &) -> bool {
    throw std::runtime_error("module failed");
  };
  posted = receive("app://localhost/", call(6, "skiff:window.minimize"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["id"], 6);
  EXPECT_EQ(posted[0]["ok"], false);
  // The exception must not leave the handler; its text reaches the page inside the error.
  EXPECT_NE(posted[0]["error"].get<std::string>().find("module failed"), std::string::npos);
}

} // namespace

namespace {

// An event needs all three: a source on our origin, a document that loaded, and an operation the
// permissions grant. The last case meets the first two and fails on the grant alone.
TEST(page_events, go_only_to_our_document_and_only_where_granted) {
  const auto permissions = horalo::make_permission_authority();
  const nlohmann::json detail = "Europe/Berlin";
  const struct {
    std::string source;
    bool load_failed;
    std::string_view operation;
    bool sent;
  } cases[] = {
      {"app://localhost/index.html", false, "skiff:desktop.time_zone", true},
      {"app://localhost/", false, "skiff:desktop.clock_format", true},
      {"app://localhost/index.html", true, "skiff:desktop.time_zone", false},
      {"https://example.com/", false, "skiff:desktop.time_zone", false},
      {"about:blank", false, "skiff:desktop.time_zone", false},
      {"app://localhost/index.html", false, "skiff:desktop.no_such_event", false},
  };
  for (const auto &c : cases) {
    const shell::win32::message_context view{k_origin, k_key, c.load_failed, "main", "main"};
    // The result is the script as text, or nothing when the event must not be sent; no script runs
    // here.
    const auto script =
        shell::win32::page_event_for(c.source, view, permissions, c.operation, detail);
    EXPECT_EQ(script.has_value(), c.sent) << c.source << " " << c.operation;
    if (script) {
      // Only the operation and the detail are looked for, so the wording of the script around them
      // may change.
      EXPECT_NE(script->find(std::string(c.operation)), std::string::npos);
      EXPECT_NE(script->find("Europe/Berlin"), std::string::npos);
    }
  }
}

} // namespace
