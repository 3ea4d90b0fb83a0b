/*
 * Builds the record of a section run and writes such records as JSON, together with a shell
 * command line. The record is filled first, with each parameter's text going both into its fields
 * and into its command words. The writer then joins the command words with shell quoting and
 * escapes the result again as a JSON string, so the two kinds of quoting are applied in that
 * order.
 */
#include "RunMetadata.h"

#include <algorithm>
#include <cstdio>

#include "runtime/NumberText.h"
#include "runtime/ProgramVersion.h"

namespace swaylab {
namespace {

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 character are negative and would pass for control
    // characters; as unsigned they are 0x80 or more and are copied unchanged.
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
    // A word made only of these characters needs no quotes. An empty word does, as '' keeps it an
    // argument of its own.
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_.,/+=:") == std::string::npos;
    if (plain) {
      command += word;
      continue;
    }
    command += '\'';
    // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds \' and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : word) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += '\'';
  }
  return command;
}

std::string RunMetadataJson(const TRunMetadata& metadata) {
  std::string json = "{\n  \"program\": " + JsonString(metadata.Program) +
                     ",\n  \"version\": " + JsonString(metadata.Version) +
                     ",\n  \"commit\": " + JsonString(metadata.Provenance.Commit) +
                     ",\n  \"date\": " + JsonString(metadata.Provenance.Date) +
                     ",\n  \"processor\": " + JsonString(metadata.Provenance.Processor) +
                     ",\n  \"fields\": {";
  // A flag rather than the index decides on the comma, because the first fields may be omitted.
  bool first = true;
  for (const auto& info : kParameterFields) {
    if (std::find(metadata.Omitted.begin(), metadata.Omitted.end(), info.Field) !=
        metadata.Omitted.end())
      continue;
    json += first ? "\n" : ",\n";
    first = false;
    json += "    " + JsonString(std::string(info.Name)) + ": " +
            JsonString(metadata.Texts[static_cast<std::size_t>(info.Field)]);
  }
  json += "\n  },\n  \"options\": {";
  for (std::size_t i = 0; i < metadata.Options.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += "    " + JsonString(metadata.Options[i].first) + ": " +
            JsonString(metadata.Options[i].second);
  }
  // Without options the braces close on the same line, as {}.
  json += metadata.Options.empty() ? "},\n" : "\n  },\n";
  json += "  \"command\": " + JsonString(ShellCommand(metadata.Command));
  // The names are quoted here but the values go in as they are, so each value must already be
  // valid JSON: a text needs its own quotes and escapes.
  for (const auto& [name, value] : metadata.Members)
    json += ",\n  " + JsonString(name) + ": " + value;
  json += "\n}\n";
  return json;
}

TRunMetadata SectionRecord(std::string program, const TFieldTexts& texts, bool perCrossing,
                           TSectionKind section) {
  TRunMetadata record{std::move(program), ProgramVersion(), {}, {}, {"swaylab-section"}};
  for (const auto& info : kParameterFields) {
    // Converted once, so that the recorded field and the command's argument are the same text,
    // with a decimal point whatever separator is in use.
    const std::string text = WithDecimalPoint(texts[static_cast<std::size_t>(info.Field)]);
    record.Texts[static_cast<std::size_t>(info.Field)] = text;
    record.Command.insert(record.Command.end(), {"--" + std::string(info.Name), text});
  }
  const bool phase = section == TSectionKind::Phase;
  // Both options are recorded whatever their values, while the command gets a flag only for
  // per-crossing output or the phase section.
  record.Options = {{"per-crossing", perCrossing ? "true" : "false"},
                    {"section", phase ? "phase" : "cosine"}};
  if (perCrossing) record.Command.push_back("--per-crossing");
  if (phase) record.Command.insert(record.Command.end(), {"--section", "phase"});
  return record;
}

}  // namespace swaylab
