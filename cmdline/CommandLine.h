/// \brief The command line of the program's tools: the parameter options and each tool's own,
/// parsed the same way, with one help format and one exit-status policy.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RunMetadata.h"
#include "sim/RunParameters.h"

namespace swaylab {

/// Every tool exits with one of these.
enum TExitStatus : int {
  kExitDone = 0,
  kExitFailed = 1,  // a text that does not convert, a fault, a file that cannot be written
  kExitUsage = 2,   // bad usage: nothing was run
};

/// A tool's own option beside the ten parameter options.
struct TToolOption {
  std::string_view Name;     // "--png"
  std::string_view Operand;  // "FILE"; empty for a flag; "A B": the option takes two texts
  std::string_view Help;     // may hold newlines: each further line is indented

  /// The same option with a tool's own help.
  constexpr TToolOption WithHelp(std::string_view help) const { return {Name, Operand, help}; }
};

/// What a tool says about itself in its usage.
struct TToolDescription {
  std::string_view Name;      // "swaylab-section"
  std::string_view Synopsis;  // after "Usage: NAME "
  std::string_view About;     // the paragraph under the usage line
  std::string_view ParametersHeading;
  std::vector<TToolOption> Options;
  std::string_view Epilogue;  // exit statuses and notes
  /// Parameters that do not apply to the tool, each with the reason its refusal gives: they
  /// are left out of the usage.
  std::vector<std::pair<TParameterField, std::string_view>> Omitted = {};
};

/// The arguments as given: parameter texts by field, the tool's options by name (a flag holds
/// an empty text), in the order of the command line.
struct TParsedCommandLine {
  std::array<std::optional<std::string>, kParameterFieldCount> Parameters;
  std::vector<std::pair<std::string, std::string>> Options;
  bool Help = false;

  /// The last text given for a tool option (an option of several texts holds them joined by
  /// NUL characters, which no argument holds: see OptionTexts).
  std::optional<std::string> Option(std::string_view name) const;
  /// The texts of the last time an option of several texts was given.
  std::optional<std::vector<std::string>> OptionTexts(std::string_view name) const;
  bool Flag(std::string_view name) const { return Option(name).has_value(); }
  /// The parameters' texts, with each missing one at its default, each through AcceptPoint.
  TFieldTexts FieldTexts() const;
  /// The same texts as given, for messages.
  TFieldTexts GivenTexts() const;
};

/// Parses `--name TEXT`, `--name=TEXT`, flags and `--name TEXT TEXT` for an option whose
/// operand names several texts. "--help" ends the parsing at once. Returns
/// the message of the first bad argument, if any.
std::optional<std::string> ParseCommandLine(int argc, const char* const* argv,
                                            const TToolDescription& tool,
                                            TParsedCommandLine& parsed);

/// Writes the usage: the synopsis, the about text, the parameter options with their defaults
/// and the tool's options, in one layout for every tool.
void PrintUsage(std::FILE* stream, const TToolDescription& tool);

/// Reports bad usage (the message, then the usage) on `err`; returns kExitUsage.
int ReportUsageError(std::FILE* err, const TToolDescription& tool, const std::string& message);

/// Reports an error of the tool on `err` as "NAME: message".
void ReportError(std::FILE* err, std::string_view tool, const std::string& message);

/// Answers --help: the usage on `out`. Returns the exit status (kExitFailed when the usage
/// could not be written, with the system's reason on `err`).
int AnswerHelp(std::FILE* out, std::FILE* err, const TToolDescription& tool);

/// A parameter's text as the tools take it: "." is the decimal point in every locale, beside
/// the locale's own separator (a text with a "." and no separator of the locale gets the
/// locale's separator in its place, so that it converts as the window converts it).
std::string AcceptPoint(std::string text);

/// A field's error named by its option, with the text as it was given (before AcceptPoint):
/// "--amplitude: '1.15x' is not a valid floating point value".
std::string FieldErrorText(const EFieldError& error, const TFieldTexts& accepted,
                           const TFieldTexts& given);

/// A malformed SOURCE_DATE_EPOCH costs no output: the record bears the clock's date, and this
/// says so on `err` ("swaylab-sweep: warning: SOURCE_DATE_EPOCH 'x' is not ...").
void ReportRecordWarning(std::FILE* err, std::string_view tool, const TRunMetadata& metadata);

/// Writes the run's record as JSON to `path`; reports a failure, and ReportRecordWarning, on
/// `err`.
bool WriteMetadataFile(const std::string& path, const TRunMetadata& metadata, std::FILE* err,
                       std::string_view tool);

/// Flushes the rows' stream at the end of a tool's run. A stream that failed at any point is
/// reported on `err` with the system's reason; returns false then.
bool FinishRowOutput(std::FILE* out, std::FILE* err, std::string_view tool);

}  // namespace swaylab
