#include "provider.h"

#include <cstdlib>
#include <system_error>

int main() {
  // Answers take a few milliseconds interpreted; JavaScriptCore's compilers would double the
  // provider's memory for no gain a person notices.
  setenv("JSC_useJIT", "false", 0);
  setenv("JSC_useRegExpJIT", "false", 0);
  // The heap holds a few megabytes. Sized from the machine's memory, the engine would let it grow
  // to tens before collecting, and mark it with a thread per core.
  setenv("JSC_forceRAMSize", "16000000", 0);
  setenv("JSC_numberOfGCMarkers", "1", 0);
  setenv("JSC_useConcurrentGC", "false", 0);
  // Most of the code runs once, at load: its compiled blocks go at the next collection rather than
  // after the engine's usual five seconds, which an idle provider never reaches.
  setenv("JSC_useEagerCodeBlockJettisonTiming", "true", 0);
  std::error_code failure;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", failure);
  return horalo::search::run_provider(failure ? std::filesystem::path(".") : exe.parent_path());
}
