#pragma once

#include <cstdio>
#include <string>

// Everything a shell command writes to its standard output; the tests start copies of themselves
// to see what a fresh process, like WebKit's web process, gets from ICU.
inline std::string command_output(const std::string &command) {
  std::string out;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}
