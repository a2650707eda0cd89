// zoneinfo_gen [--if-newer] <zoneinfo dir> <output dir>
//
// Writes <output dir>/zoneinfo64.res: ICU's zoneinfo64 resource with every zone that has a
// compiled file below the zoneinfo folder rebuilt from that file, and the folder's tz edition as
// "TZVersion". ICU's own zones and regions are kept as they are, and so are its links unless the
// system's files for a link and its target differ since 1970; zones of the system's database that
// ICU lacks are added. With --if-newer nothing is
// written unless the folder's edition is newer than both the file already there and ICU's own.

#include "resource.h"
#include "zoneinfo64.h"

#include <tz_edition.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unicode/ures.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

std::optional<tz_edition::edition> edition_of(const zoneinfo_gen::resource &bundle) {
  const auto *version = bundle.find("TZVersion");
  if (!version)
    return std::nullopt;
  return tz_edition::parse(std::string(version->text.begin(), version->text.end()));
}

// The edition of the zoneinfo64.res already in `folder`, if any.
std::optional<tz_edition::edition> existing_edition(const fs::path &folder) {
  UErrorCode status = U_ZERO_ERROR;
  const auto package = (folder / "").string();
  UResourceBundle *bundle = ures_openDirect(package.c_str(), "zoneinfo64", &status);
  int32_t length = 0;
  const UChar *version = ures_getStringByKey(bundle, "TZVersion", &length, &status);
  std::optional<tz_edition::edition> out;
  if (U_SUCCESS(status))
    out = tz_edition::parse(std::string(version, version + length));
  ures_close(bundle);
  return out;
}

int run_genrb(const fs::path &folder, const fs::path &text) {
  const std::string genrb = HORALO_GENRB, dir = folder.string(), input = text.string();
  char q[] = "-q", d[] = "-d";
  char *const argv[] = {
      const_cast<char *>(genrb.c_str()), q,      d, const_cast<char *>(dir.c_str()),
      const_cast<char *>(input.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

int fail(const std::string &message) {
  std::cerr << "zoneinfo_gen: " << message << '\n';
  return 1;
}

} // namespace

int main(int argc, char **argv) {
  const bool if_newer = argc == 4 && std::string_view(argv[1]) == "--if-newer";
  if (argc != 3 + if_newer) {
    std::cerr << "usage: zoneinfo_gen [--if-newer] <zoneinfo dir> <output dir>\n";
    return 2;
  }
  const fs::path zoneinfo_dir = argv[1 + if_newer];
  const fs::path output_dir = argv[2 + if_newer];

  // ICU must read its own zone list, never an earlier output of this tool.
  unsetenv("ICU_TIMEZONE_FILES_DIR");

  const auto version = zoneinfo_gen::read_tz_version(zoneinfo_dir);
  if (!version)
    return fail(version.failure().message);
  const auto icu = zoneinfo_gen::read_icu_bundle("zoneinfo64");
  if (!icu)
    return fail(icu.failure().message);
  if (if_newer) {
    const auto newest = std::max(existing_edition(output_dir), edition_of(icu.value()));
    if (!(tz_edition::parse(version.value()) > newest)) {
      std::cout << "zoneinfo64 " << (newest ? newest->text() : "(none)") << " is not older than "
                << version.value() << " from " << zoneinfo_dir.string() << "; nothing to do\n";
      return 0;
    }
  }
  zoneinfo_gen::conversion_report report;
  const auto rebuilt =
      zoneinfo_gen::rebuild_zoneinfo64(icu.value(), zoneinfo_dir, version.value(), report);
  if (!rebuilt)
    return fail(rebuilt.failure().message);

  // Everything is written into a scratch folder beside the file and renamed over it at the end:
  // ICU memory-maps the file, so a running program keeps the old one, and two conversions at once
  // never mix.
  std::error_code ec;
  fs::create_directories(output_dir, ec);
  std::string scratch_template = (output_dir / ".zoneinfo64-XXXXXX").string();
  if (ec || !mkdtemp(scratch_template.data()))
    return fail("cannot write into " + output_dir.string());
  const fs::path scratch = scratch_template;
  const auto text = scratch / "zoneinfo64.txt";
  {
    std::ofstream out(text, std::ios::binary | std::ios::trunc);
    zoneinfo_gen::write_genrb_text(out, "zoneinfo64", rebuilt.value());
    if (!out.flush()) {
      fs::remove_all(scratch, ec);
      return fail("cannot write " + text.string());
    }
  }
  if (const int status = run_genrb(scratch, text); status != 0) {
    fs::remove_all(scratch, ec);
    return fail(std::string(HORALO_GENRB) + (status < 0 ? " could not run" : " failed"));
  }
  fs::rename(scratch / "zoneinfo64.res", output_dir / "zoneinfo64.res", ec);
  const auto rename_error = ec;
  fs::remove_all(scratch, ec);
  if (rename_error)
    return fail("cannot write " + (output_dir / "zoneinfo64.res").string() + ": " +
                rename_error.message());

  for (const auto &zone : report.unlinked)
    std::cout << "zoneinfo_gen: " << zone << " differs from the zone ICU links it to\n";
  for (const auto &zone : report.added)
    std::cout << "zoneinfo_gen: " << zone << " added; ICU's list lacks it\n";
  for (const auto &failure : report.failed)
    std::cerr << "zoneinfo_gen: warning: " << failure << "; keeping ICU's data\n";
  std::cout << "zoneinfo64 " << version.value() << ": " << report.converted << " zones from "
            << zoneinfo_dir.string() << ", " << report.links << " links (" << report.unlinked.size()
            << " with rules of their own), " << report.without_file.size() << " without a file and "
            << report.failed.size() << " unconvertible keep ICU's data\n";
  return 0;
}
