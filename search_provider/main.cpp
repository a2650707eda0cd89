#include "provider.h"

#include <system_error>

int main() {
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  return horalo::search::run_provider(failure ? std::filesystem::path(".") : exe.parent_path());
}
