// The one script that carries the bridge into a page: its key and the engine's channel stay
// inside one closure, and the parts run in order before the bridge is installed.

#include "bridge_script.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace {

TEST(bridge_script, key_channel_and_parts_sit_inside_one_closure_in_order) {
  const std::array<std::string_view, 2> parts{"const partOne = 1;", "const partTwo = 2;"};
  const std::string script =
      shell::compose_bridge_script(parts, "const engineChannel = undefined;", "0123abcd");
  ASSERT_TRUE(script.starts_with("(() => {\n'use strict';\n"));
  EXPECT_TRUE(script.ends_with("installBridge();\n})();\n"));
  const auto key = script.find("const bridgeKey = '0123abcd';");
  const auto channel = script.find("const engineChannel = undefined;");
  const auto one = script.find("const partOne = 1;");
  const auto two = script.find("const partTwo = 2;");
  ASSERT_NE(key, std::string::npos);
  ASSERT_NE(channel, std::string::npos);
  EXPECT_LT(key, channel);
  EXPECT_LT(channel, one);
  EXPECT_LT(one, two);
  EXPECT_EQ(script.find("0123abcd", key + 20), std::string::npos) << "the key appears once";
}

TEST(bridge_script, page_keys_are_128_bits_of_hex_and_new_each_time) {
  std::set<std::string> seen;
  for (int i = 0; i < 16; ++i) {
    const std::string key = shell::make_page_key();
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    seen.insert(key);
  }
  EXPECT_EQ(seen.size(), 16u);
}

} // namespace
