// The Windows backend's own parts that need no web view: the data folder, the single instance,
// the opener's refusals and the context thread's stack.

#include "../unit/asset_fixture.h"
#include "shell/context_thread.h"
#include "win32_data_folder.h"
#include "win32_opener.h"
#include "win32_single_instance.h"
#include "win32_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace shell::win32;

// The process id keeps test runs apart, and the name keeps the tests of one run apart.
// GetTempPathW returns a path that ends in a backslash, so none is added. A folder that already
// exists is used as it is.
std::wstring scratch_folder(const wchar_t *name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder =
      std::wstring(temp) + L"horalo-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Three outcomes: a missing folder is made, an existing one is kept, and a path that cannot become
// a folder gives a message with the reason.
TEST(data_folder, made_once_and_kept_then_refused_where_it_cannot_be) {
  const std::wstring base = scratch_folder(L"data");
  const std::wstring folder = base + L"\\org.horalo.horalo";
  auto made = ensure_folder(folder);
  ASSERT_TRUE(made) << made.failure().message;
  EXPECT_EQ(made.value(), folder);
  EXPECT_TRUE(ensure_folder(folder)) << "an existing folder is kept";

  const std::wstring file = base + L"\\a-file";
  // The temporary stream closes at the end of the statement, so the file is in place before
  // ensure_folder meets it.
  std::ofstream(narrow(file)) << "x";
  auto over_file = ensure_folder(file);
  ASSERT_FALSE(over_file);
  EXPECT_NE(over_file.failure().message.find("it is not a folder"), std::string::npos)
      << over_file.failure().message;

  // Only the last folder of a path is made: "missing" does not exist, so "deeper" inside it is
  // refused.
  auto no_parent = ensure_folder(base + L"\\missing\\deeper");
  ASSERT_FALSE(no_parent);
  EXPECT_NE(no_parent.failure().message.find("cannot make the data folder"), std::string::npos);
}

TEST(data_folder, the_web_view_folder_lies_in_local_app_data) {
  auto folder = web_view_data_folder("org.horalo.horalo");
  ASSERT_TRUE(folder) << folder.failure().message;
  // The part before this depends on the user's profile, so only the end of the path can be
  // checked.
  EXPECT_TRUE(folder.value().ends_with(L"\\org.horalo.horalo")) << narrow(folder.value());
  const DWORD attributes = GetFileAttributesW(folder.value().c_str());
  // Both checks are needed: INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone
  // would also pass for a folder that is missing.
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// Two starts with the same data folder must arrive at the same name, or the second would not find
// the first.
TEST(single_instance, names_differ_by_data_folder) {
  EXPECT_EQ(instance_name("org.horalo.horalo", L"C:\\a"),
            instance_name("org.horalo.horalo", L"C:\\a"));
  EXPECT_NE(instance_name("org.horalo.horalo", L"C:\\a"),
            instance_name("org.horalo.horalo", L"C:\\b"));
}

// The name includes a scratch folder made for this process, so neither an installed program nor
// another test run can hold the claim already.
TEST(single_instance, a_second_claim_has_the_first_present_and_a_later_one_takes_over) {
  const std::wstring name = instance_name("org.horalo.test", scratch_folder(L"instance"));
  instance_guard first;
  int presented = 0;
  auto claimed = claim_instance(first, name);
  ASSERT_TRUE(claimed) << claimed.failure().message;
  EXPECT_EQ(claimed.value(), instance_role::claimed);
  // Set after the claim succeeded and before the second one is made, which is the claim that calls
  // it.
  first.present = [&presented] { ++presented; };

  instance_guard second;
  auto handed = claim_instance(second, name);
  ASSERT_TRUE(handed) << handed.failure().message;
  EXPECT_EQ(handed.value(), instance_role::presented);
  // Checked without any waiting, so the first instance must have been called by the time the
  // second claim returns.
  EXPECT_EQ(presented, 1);

  // The first instance ends: the next start is the instance.
  first = instance_guard{};
  // The second guard is emptied as well, so nothing of the earlier claims remains when the third
  // one is made.
  second = instance_guard{};
  instance_guard third;
  auto next = claim_instance(third, name);
  ASSERT_TRUE(next) << next.failure().message;
  EXPECT_EQ(next.value(), instance_role::claimed);
}

// Both program files really exist, so they are refused for their kind and not as missing.
// "setup.BAT" shows that case does not matter, and "notes.txt.vbs" that the last extension counts.
TEST(opener, refuses_paths_it_must_not_hand_on) {
  const std::wstring folder = scratch_folder(L"opener");
  const std::string program = narrow(folder) + "\\setup.BAT";
  std::ofstream(program) << "@echo off\n";
  const std::string script = narrow(folder) + "\\notes.txt.vbs";
  std::ofstream(script) << "' x\n";
  const struct {
    // A std::string and not a C string, because one path holds a NUL in the middle: its length of
    // 6 is given so that the "b" behind the NUL is kept.
    std::string path;
    const char *reason;
  } cases[] = {
      {"", "is not a path"},
      {std::string("C:\\a\0b", 6), "is not a path"},
      {"relative\\file.txt", "is not an existing absolute path"},
      {narrow(folder) + "\\missing.txt", "is not an existing absolute path"},
      {program, "is a program"},
      {script, "is a program"},
  };
  for (const auto &c : cases) {
    auto opened = open_item(c.path);
    ASSERT_FALSE(opened) << c.path;
    EXPECT_NE(opened.failure().message.find(c.reason), std::string::npos)
        << opened.failure().message;
  }
  // Revealing a file applies the same rule for missing paths as opening one.
  auto revealed = reveal_item(narrow(folder) + "\\missing.txt");
  ASSERT_FALSE(revealed);
  EXPECT_NE(revealed.failure().message.find("is not an existing absolute path"), std::string::npos);
}

// The builder runs on a thread whose stack holds 8 MiB, whatever the executable's default is.
TEST(context_thread, the_builder_gets_its_stack_and_its_failure_is_reported) {
  asset_fixture assets;
  assets.file("/index.html", "x");
  const auto deep = [&assets]() {
    // 6 MiB fit into the 8 MiB asked for but not into the 1 MiB a Windows program has by default,
    // so the builder would crash if the size were ignored. Being volatile and written at both
    // ends, the array cannot be optimised away.
    volatile char frame[6 * 1024 * 1024];
    frame[0] = 1;
    frame[sizeof frame - 1] = 2;
    shell::app_context context{{}, {}, assets.provider(), {}, {}, {}};
    // Reads both ends back: 1 + 2 = 3 gives "deep", which the test then finds in the context that
    // came back from the thread.
    context.config.id.identifier = frame[0] + frame[sizeof frame - 1] == 3 ? "deep" : "";
    return context;
  };
  auto made = shell::build_context_on_thread("create-context", 8 * 1024 * 1024, deep);
  ASSERT_TRUE(std::holds_alternative<shell::app_context>(made));
  EXPECT_EQ(std::get<shell::app_context>(made).config.id.identifier, "deep");

  // An exception that left a thread's function would end the process, so it has to be caught on
  // the builder's thread and come back as a value with its text. The lambda names its return type
  // because a body that only throws would be deduced as void.
  auto failed =
      shell::build_context_on_thread("create-context", 8 * 1024 * 1024, []() -> shell::app_context {
        throw std::runtime_error("no table");
      });
  ASSERT_TRUE(std::holds_alternative<shell::context_thread_error>(failed));
  const auto &failure = std::get<shell::context_thread_error>(failed);
  EXPECT_EQ(failure.kind, shell::context_failure::builder_failed);
  EXPECT_EQ(failure.message, "no table");
}

} // namespace
