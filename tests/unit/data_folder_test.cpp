// Whose data folder Horalo keeps pins, labels and its instance socket in.

#include "data_folder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

TEST(data_folder, is_trusted_only_when_the_user_owns_it_and_no_one_else_can_write_it) {
  struct folder_case {
    std::string_view name;
    shell::folder_status status;
    std::string_view reason; // "" when the folder is trusted
    std::uint32_t user = 1000;
  };
  constexpr std::uint32_t user = 1000;
  const std::vector<folder_case> cases{
      {"private, as created", {user, 0700}, ""},
      {"readable by others", {user, 0755}, ""},
      {"read-only", {user, 0500}, ""},
      {"with the set-group-id bit", {user, 02750}, ""},
      {"group-writable", {user, 0770}, "can be written by other users (mode 0770)"},
      {"writable by others only", {user, 0702}, "can be written by other users (mode 0702)"},
      {"shared as /tmp", {user, 01777}, "can be written by other users (mode 1777)"},
      {"another user's", {0, 0700}, "belongs to another user (uid 0), not to this one (uid 1000)"},
      {"another user's, open to all", {65534, 0777}, "belongs to another user (uid 65534)"},
      // Root can write anywhere, but a folder someone else made is still theirs to change.
      {"root's own", {0, 0700}, "", 0},
      {"nobody's, started as root", {65534, 0700}, "belongs to another user (uid 65534)", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto reason = shell::untrusted_data_folder("/tmp/x/org.horalo.horalo", c.status, c.user);
    if (c.reason.empty()) {
      EXPECT_EQ(reason, std::nullopt);
    } else {
      ASSERT_TRUE(reason);
      EXPECT_NE(reason->find("/tmp/x/org.horalo.horalo"), std::string::npos) << *reason;
      EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
    }
  }
}

} // namespace
