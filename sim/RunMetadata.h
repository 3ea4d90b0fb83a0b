/// \brief A small JSON record of how outputs were made: the program, its version and commit, the
/// date and the processor, the field texts, the options and the command line that makes the
/// same outputs again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PhaseSection.h"
#include "RunParameters.h"
#include "runtime/Provenance.h"

namespace swaylab {

struct TRunMetadata {
  std::string Program;  // "swaylab-section"
  std::string Version;  // "1.2"
  TFieldTexts Texts;    // as the run read them
  /// The tool's options beside the parameters, in order: ("per-crossing", "true"), ...
  std::vector<std::pair<std::string, std::string>> Options;
  /// The arguments that make the same outputs again, the program's name first.
  std::vector<std::string> Command;
  /// Fields the tool does not take: left out of "fields".
  std::vector<TParameterField> Omitted = {};
  /// Further members after "command", each its name and its JSON value as written.
  std::vector<std::pair<std::string, std::string>> Members = {};
  /// When the record was made, by which build, on which processor: after "version".
  TProvenance Provenance = CurrentProvenance();
};

/// The record as JSON, keys in a fixed order, one per line: program, version, commit, date,
/// processor, fields, options, command, then the further members.
std::string RunMetadataJson(const TRunMetadata& metadata);

/// The record of one run's rows, made by `program`: the field texts with ".", the options, and
/// the swaylab-section command that makes the same rows.
TRunMetadata SectionRecord(std::string program, const TFieldTexts& texts, bool perCrossing,
                           TSectionKind section);

/// A command line's words joined for a POSIX shell: each word quoted where it needs it.
std::string ShellCommand(const std::vector<std::string>& words);

}  // namespace swaylab
