// What the shell makes of the desktop's published settings, and how it hands events to the page.

#include "shell/desktop_settings.h"
#include "page_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;
using shell::clock_format;
using shell::color_scheme;
using namespace std::string_view_literals;

TEST(desktop_settings, portal_color_schemes) {
  const struct {
    std::uint32_t value;
    color_scheme scheme;
  } cases[] = {
      {0, color_scheme::no_preference},          {1, color_scheme::prefer_dark},
      {2, color_scheme::prefer_light},           {3, color_scheme::no_preference},
      {0xFFFFFFFF, color_scheme::no_preference},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::color_scheme_from_portal(c.value), c.scheme) << c.value;
}

TEST(desktop_settings, clock_formats_the_desktop_defines_and_nothing_else) {
  const struct {
    std::string_view value;
    std::optional<clock_format> format;
  } cases[] = {
      {"12h", clock_format::hours_12},
      {"24h", clock_format::hours_24},
      {"12H", std::nullopt},
      {"12h ", std::nullopt},
      {"", std::nullopt},
      {"12", std::nullopt},
      {"12h\0"sv, std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::clock_format_from(c.value), c.format) << "'" << c.value << "'";
  for (clock_format format : {clock_format::hours_12, clock_format::hours_24})
    EXPECT_EQ(shell::clock_format_from(shell::clock_format_name(format)), format);
}

TEST(desktop_settings, light_variants_of_dark_theme_names) {
  const struct {
    std::string_view theme;
    std::optional<std::string> light;
  } cases[] = {
      {"Adwaita-dark", "Adwaita"},
      {"Arc-Dark", "Arc"},
      {"Adwaita", std::nullopt},
      {"-dark", std::nullopt},
      {"", std::nullopt},
      {"Darkness", std::nullopt},
      {"Yaru-darker", std::nullopt},
      {"Pop-dark-dark", "Pop-dark"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::light_theme_variant(c.theme), c.light) << c.theme;
}

TEST(page_event, the_event_and_its_detail_cannot_break_out_of_the_script) {
  const std::string hostile = "\"));alert(1);//</script>\xE2\x80\xA8\n";
  const std::string script = shell::page_event_script(hostile, {{"value", hostile}});
  const std::string_view prefix = "window.dispatchEvent(new CustomEvent(";
  ASSERT_TRUE(script.starts_with(prefix)) << script;
  for (const std::string_view forbidden : {"<", ">", "\xE2\x80\xA8", "\n"})
    EXPECT_EQ(script.find(forbidden), std::string::npos)
        << "found " << forbidden << " in " << script;

  // The name is one JSON string literal, the detail one JSON value: nothing else is code.
  const std::string rest = script.substr(prefix.size());
  const std::size_t detail_at = rest.find(", {detail: ");
  ASSERT_NE(detail_at, std::string::npos);
  EXPECT_EQ(json::parse(rest.substr(0, detail_at)), hostile);
  const std::string tail = rest.substr(detail_at + std::string_view(", {detail: ").size());
  ASSERT_TRUE(tail.ends_with("}));")) << tail;
  EXPECT_EQ(json::parse(tail.substr(0, tail.size() - 4)), json({{"value", hostile}}));
}

TEST(page_event, a_plain_event) {
  EXPECT_EQ(
      shell::page_event_script("skiff:desktop.clock_format", "12h"),
      R"(window.dispatchEvent(new CustomEvent("skiff:desktop.clock_format", {detail: "12h"}));)");
}

} // namespace
