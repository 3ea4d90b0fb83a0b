#include "RunMetadata.h"

#include <cstdio>

namespace swaylab {
namespace {

/// The names of the fields in the record: the tools' option names.
constexpr const char* kFieldNames[kParameterFieldCount] = {
    "theta0",    "omega0", "frequency", "position", "quality",
    "amplitude", "steps",  "skip",      "pixel",    "scale"};

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

}  // namespace

std::string ShellCommand(const std::vector<std::string>& words) {
  std::string command;
  for (const std::string& word : words) {
    if (!command.empty()) command += ' ';
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_.,/+=:") == std::string::npos;
    if (plain) {
      command += word;
      continue;
    }
    command += '\'';
    for (const char c : word) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += '\'';
  }
  return command;
}

std::string RunMetadataJson(const TRunMetadata& metadata) {
  std::string json = "{\n  \"program\": " + JsonString(metadata.Program) +
                     ",\n  \"version\": " + JsonString(metadata.Version) + ",\n  \"fields\": {";
  for (int i = 0; i < kParameterFieldCount; ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += "    " + JsonString(kFieldNames[i]) + ": " + JsonString(metadata.Texts[i]);
  }
  json += "\n  },\n  \"options\": {";
  for (std::size_t i = 0; i < metadata.Options.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += "    " + JsonString(metadata.Options[i].first) + ": " +
            JsonString(metadata.Options[i].second);
  }
  json += metadata.Options.empty() ? "},\n" : "\n  },\n";
  json += "  \"command\": " + JsonString(ShellCommand(metadata.Command)) + "\n}\n";
  return json;
}

}  // namespace swaylab
