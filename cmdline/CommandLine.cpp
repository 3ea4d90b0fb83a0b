/*
 * Sorts the arguments into parameter texts and tool options, and holds the usage and error output
 * that goes with them. Parsing stores texts only and converts no number. Of a parsed line,
 * FieldTexts gives the parameters in the form for conversion and GivenTexts as they were typed,
 * and FieldErrorText needs both to quote the user's own spelling. The parser returns its errors as
 * messages without the tool's name, which ReportError puts in front.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ParameterOptions.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"

namespace swaylab {
namespace {

/// The column where the options' help starts.
constexpr int kHelpColumn = 20;

// Two blanks, at most 16 characters of option and two more blanks make up the 20 columns. "--steps
// TEXT" (12) is padded on its line; "--steps-per-period N" (20) gets a line of its own.
void PrintOption(std::FILE* stream, const std::string& left, std::string_view help) {
  // The help stays at least two blanks away from the option (as help2man needs to tell them
  // apart), or starts on the next line.
  if (static_cast<int>(left.size()) > kHelpColumn - 4)
    std::fprintf(stream, "  %s\n%*s", left.c_str(), kHelpColumn, "");
  else
    std::fprintf(stream, "  %-*s", kHelpColumn - 2, left.c_str());
  // On the last line `end` is npos and the count passed to substr is huge, which substr cuts to
  // what is left. An empty help still ends the option's line.
  for (std::size_t start = 0;;) {
    const std::size_t end = help.find('\n', start);
    std::fprintf(stream, "%.*s\n", static_cast<int>(help.substr(start, end - start).size()),
                 help.data() + start);
    if (end == std::string_view::npos) break;
    std::fprintf(stream, "%*s", kHelpColumn, "");
    start = end + 1;
  }
}

/// Why the tool leaves out the parameter, or nothing when it takes it.
std::optional<std::string_view> OmissionOf(const TToolDescription& tool, TParameterField field) {
  for (const auto& [omitted, reason] : tool.Omitted)
    if (omitted == field) return reason;
  return std::nullopt;
}

const TToolOption* FindToolOption(const TToolDescription& tool, std::string_view name) {
  for (const TToolOption& option : tool.Options)
    if (option.Name == name) return &option;
  return nullptr;
}

}  // namespace

std::optional<std::string> TParsedCommandLine::Option(std::string_view name) const {
  std::optional<std::string> text;
  // The loop does not stop at the first match, so a later value replaces an earlier one: "--output
  // a --output b" gives b.
  for (const auto& [given, value] : Options)
    if (given == name) text = value;
  return text;
}

std::optional<std::vector<std::string>> TParsedCommandLine::OptionTexts(
    std::string_view name) const {
  const std::optional<std::string> joined = Option(name);
  if (!joined) return std::nullopt;
  // One text exists from the start and each NUL begins another, so one NUL gives two texts and an
  // empty value gives one empty text.
  std::vector<std::string> texts(1);
  for (const char c : *joined)
    if (c == '\0')
      texts.emplace_back();
    else
      texts.back() += c;
  return texts;
}

TFieldTexts TParsedCommandLine::GivenTexts() const {
  TFieldTexts texts = DefaultFieldTexts();
  // The index is the field's enum value, as ParseCommandLine stores it, so both arrays must keep
  // the order of TParameterField.
  for (std::size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i]) texts[i] = *Parameters[i];
  return texts;
}

TFieldTexts TParsedCommandLine::FieldTexts() const {
  TFieldTexts texts = DefaultFieldTexts();
  // Only given texts pass through AcceptPoint; the defaults stay as DefaultFieldTexts writes them.
  for (std::size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i]) texts[i] = AcceptPoint(*Parameters[i]);
  return texts;
}

// When a message is returned, `parsed` still holds what came before the bad argument.
std::optional<std::string> ParseCommandLine(int argc, const char* const* argv,
                                            const TToolDescription& tool,
                                            TParsedCommandLine& parsed) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Arguments after --help are not looked at, but a bad one before it is reported first. Where
    // an option expects its text, as in "--output --help", the word is taken as that text.
    if (arg == "--help") {
      parsed.Help = true;
      return std::nullopt;
    }
    // A flag is only ever given bare.
    if (const TToolOption* flag = FindToolOption(tool, arg); flag && flag->Operand.empty()) {
      parsed.Options.emplace_back(arg, std::string());
      continue;
    }
    std::optional<std::string> value;
    // Only the first "=" splits: "--output=a=b" gives the text "a=b". "--output=" gives an empty
    // text, which still counts as given.
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
      arg = arg.substr(0, equals);
    }
    const TParameterFieldInfo* parameter = FindParameterOption(arg);
    const TToolOption* own = FindToolOption(tool, arg);
    if (parameter != nullptr)
      if (const auto reason = OmissionOf(tool, parameter->Field))
        return std::string(arg) + " does not apply to " + std::string(tool.Name) + ": " +
               std::string(*reason);
    // A bare flag has already been stored above, so an empty operand here means that a value came
    // with "=".
    if (parameter == nullptr && own != nullptr && own->Operand.empty())
      return "option '" + std::string(arg) + "' takes no value";
    if (parameter == nullptr && (own == nullptr || own->Operand.empty()))
      return "unknown option '" + std::string(arg) + "'";
    // An operand of several words ("A B") takes that many texts, each its own argument.
    const auto texts = own != nullptr && parameter == nullptr
                           ? std::count(own->Operand.begin(), own->Operand.end(), ' ') + 1
                           : 1;
    if (texts > 1) {
      // With i = 3 and two texts, argv[4] and argv[5] are read, so argc must be at least 6. The
      // "=" form can carry one text only and is refused.
      if (value || i + texts >= argc)
        return "option '" + std::string(arg) + "' needs " + std::to_string(texts) +
               " texts: " + std::string(arg) + " " + std::string(own->Operand);
      value.emplace(argv[++i]);
      for (int k = 1; k < texts; ++k) value->append(1, '\0').append(argv[++i]);
    }
    if (!value) {
      // The next argument is taken whatever it looks like, so a negative number needs no "=".
      if (i + 1 >= argc) return "option '" + std::string(arg) + "' needs a text";
      value = argv[++i];
    }
    // A parameter given twice is overwritten, while options are appended and Option picks the
    // last; either way the last text wins. A name that is both counts as a parameter.
    if (parameter != nullptr)
      parsed.Parameters[static_cast<std::size_t>(parameter->Field)] = std::move(*value);
    else
      parsed.Options.emplace_back(arg, std::move(*value));
  }
  return std::nullopt;
}

void PrintUsage(std::FILE* stream, const TToolDescription& tool) {
  // A string_view need not end in a NUL, so each is printed with its length.
  std::fprintf(stream, "Usage: %.*s %.*s\n%.*s\n\n%.*s\n", static_cast<int>(tool.Name.size()),
               tool.Name.data(), static_cast<int>(tool.Synopsis.size()), tool.Synopsis.data(),
               static_cast<int>(tool.About.size()), tool.About.data(),
               static_cast<int>(tool.ParametersHeading.size()), tool.ParametersHeading.data());
  for (const auto& info : kParameterFields) {
    if (OmissionOf(tool, info.Field)) continue;
    PrintOption(stream, ParameterOption(info.Field) + " TEXT",
                std::string(info.Help) + " (default " + DefaultFieldText(info.Field) + ")");
  }
  std::fprintf(stream, "\nOptions:\n");
  for (const TToolOption& option : tool.Options) {
    std::string left(option.Name);
    if (!option.Operand.empty()) left.append(" ").append(option.Operand);
    PrintOption(stream, left, option.Help);
  }
  PrintOption(stream, "--help", "show this help");
  // No newline is added after the epilogue; a final one has to be in its text.
  std::fprintf(stream, "\n%.*s", static_cast<int>(tool.Epilogue.size()), tool.Epilogue.data());
}

int ReportUsageError(std::FILE* err, const TToolDescription& tool, const std::string& message) {
  ReportError(err, tool.Name, message);
  PrintUsage(err, tool);
  return kExitUsage;
}

void ReportError(std::FILE* err, std::string_view tool, const std::string& message) {
  std::fprintf(err, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), message.c_str());
}

int AnswerHelp(std::FILE* out, std::FILE* err, const TToolDescription& tool) {
  PrintUsage(out, tool);
  // Buffered output may fail only when it is flushed, and ferror still tells of a write that
  // failed earlier.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    ReportError(err, tool.Name, std::string("cannot write the usage: ") + std::strerror(errno));
    return kExitFailed;
  }
  return kExitDone;
}

std::string AcceptPoint(std::string text) {
  const char separator = DecimalSeparator();
  // With "," as separator, "1.5" becomes "1,5", while "1,5" and "1.234,5" stay as they are because
  // they already hold the separator.
  if (separator != '.' && text.find(separator) == std::string::npos)
    for (char& c : text)
      if (c == '.') c = separator;
  return text;
}

std::string FieldErrorText(const EFieldError& error, const TFieldTexts& accepted,
                           const TFieldTexts& given) {
  const std::size_t field = static_cast<std::size_t>(error.Field());
  std::string message = error.what();
  const std::string quoted = "'" + accepted[field] + "'";
  // The error quotes the accepted text, so '1,15x' is swapped back for the '1.15x' that was typed.
  // A message that does not quote the text is kept whole.
  if (const auto at = message.find(quoted); at != std::string::npos)
    message.replace(at, quoted.size(), "'" + given[field] + "'");
  return ParameterOption(error.Field()) + ": " + message;
}

void ReportRecordWarning(std::FILE* err, std::string_view tool, const TRunMetadata& metadata) {
  if (!metadata.Provenance.DateWarning.empty())
    ReportError(err, tool, "warning: " + metadata.Provenance.DateWarning);
}

bool WriteMetadataFile(const std::string& path, const TRunMetadata& metadata, std::FILE* err,
                       std::string_view tool) {
  ReportRecordWarning(err, tool, metadata);
  TOutputFile file(path);
  // Commit runs only after a successful Open; the reason for either failure is then read from the
  // same file object.
  if (file.Open() && file.Commit(RunMetadataJson(metadata))) return true;
  ReportError(err, tool, "cannot write the record '" + path + "': " + file.Error());
  return false;
}

bool FinishRowOutput(std::FILE* out, std::FILE* err, std::string_view tool) {
  if (std::fflush(out) == 0 && !std::ferror(out)) return true;
  ReportError(err, tool,
              std::string("cannot write the rows to the output: ") + std::strerror(errno));
  return false;
}

}  // namespace swaylab
