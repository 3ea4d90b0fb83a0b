/// \brief Runs a command-line tool's entry point in the test process and keeps what it wrote.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace swaylab::test {

struct TToolResult {
  int Status;
  std::string Out, Err;
};

/// Reads a temporary file from its start, then closes it.
inline std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

/// A file's bytes, or "(missing)".
inline std::string ReadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  return file != nullptr ? ReadAll(file) : std::string("(missing)");
}

/// Runs `tool(argc, argv, out, err)` with the program name and the arguments.
template <class Tool>
TToolResult RunToolEntry(Tool tool, const char* programName, const std::vector<std::string>& args) {
  std::vector<const char*> argv = {programName};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = tool(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

}  // namespace swaylab::test
