// swaylab-sweep run inside a benchmark, its standard output thrown away.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sweep/SweepTool.h"

namespace swaylab {

/// Runs swaylab-sweep on `arguments` (the program's name left out) as one process alone, its
/// standard output to /dev/null and its errors to stderr.
inline void RunSweepToolQuietly(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"swaylab-sweep"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::FILE* out = std::fopen("/dev/null", "w");
  TProcessTransport alone;
  RunSweepTool(static_cast<int>(argv.size()), argv.data(), out, stderr, alone);
  std::fclose(out);
}

}  // namespace swaylab
