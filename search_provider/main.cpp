#include "provider.h"

#include <cstdlib>
#include <system_error>

int main() {
  // Answers take a few milliseconds interpreted; JavaScriptCore's compilers would double the
  // provider's memory for no gain a person notices.
  setenv("JSC_useJIT", "false", 0);
  setenv("JSC_useRegExpJIT", "false", 0);
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  return horalo::search::run_provider(failure ? std::filesystem::path(".") : exe.parent_path());
}
