// zoneinfo_gen <zoneinfo dir> <output.txt>
//
// Writes ICU's zoneinfo64 resource in genrb's text format with every zone that has a compiled
// file below the zoneinfo folder rebuilt from that file, and the folder's tz version as
// "TZVersion". ICU's own zone list and regions are kept as they are, and so are its links unless
// the system's files for a link and its target differ since 1970.

#include "resource.h"
#include "zoneinfo64.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: zoneinfo_gen <zoneinfo dir> <output.txt>\n";
    return 2;
  }
  const std::filesystem::path zoneinfo_dir = argv[1];
  const std::filesystem::path output = argv[2];

  // ICU must read its own zone list, never an earlier output of this tool.
  unsetenv("ICU_TIMEZONE_FILES_DIR");

  const auto version = zoneinfo_gen::read_tz_version(zoneinfo_dir);
  if (!version) {
    std::cerr << "zoneinfo_gen: " << version.failure().message << '\n';
    return 1;
  }
  const auto icu = zoneinfo_gen::read_icu_bundle("zoneinfo64");
  if (!icu) {
    std::cerr << "zoneinfo_gen: " << icu.failure().message << '\n';
    return 1;
  }
  zoneinfo_gen::conversion_report report;
  const auto rebuilt =
      zoneinfo_gen::rebuild_zoneinfo64(icu.value(), zoneinfo_dir, version.value(), report);
  if (!rebuilt) {
    std::cerr << "zoneinfo_gen: " << rebuilt.failure().message << '\n';
    return 1;
  }

  auto partial = output;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    zoneinfo_gen::write_genrb_text(out, "zoneinfo64", rebuilt.value());
    if (!out.flush()) {
      std::cerr << "zoneinfo_gen: cannot write " << partial << '\n';
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, output, ec);
  if (ec) {
    std::cerr << "zoneinfo_gen: cannot write " << output << ": " << ec.message() << '\n';
    return 1;
  }

  for (const auto &zone : report.unlinked)
    std::cout << "zoneinfo_gen: " << zone << " differs from the zone ICU links it to\n";
  for (const auto &failure : report.failed)
    std::cerr << "zoneinfo_gen: warning: " << failure << "; keeping ICU's data\n";
  std::cout << "zoneinfo64 " << version.value() << ": " << report.converted << " zones from "
            << zoneinfo_dir.string() << ", " << report.links << " links (" << report.unlinked.size()
            << " with rules of their own), " << report.without_file.size() << " without a file and "
            << report.failed.size() << " unconvertible keep ICU's data\n";
  return 0;
}
