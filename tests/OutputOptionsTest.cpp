/*
 * Follows the shared output options from an argument list to TOutputOptions and on to the check
 * made before a run. Read passes the arguments through ParseCommandLine and ReadOutputOptions and
 * returns the options or the first problem, which two tests compare with tables. The picture test
 * also goes the other way, from the options back to a recorded command through WithOutputs. The
 * last test gives the options to CheckOutputs in a fresh folder, with and without existing files,
 * and expects the right refusal and an unchanged list of names.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "WorkingFolder.h"
#include "cmdline/OutputOptions.h"

namespace swaylab {
namespace {

/// A tool with the shared options alone.
const TToolDescription& SharedOptionsTool() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TToolDescription tool = {
      "tool",
      "",
      "",
      "",
      {kOutputOption, kPngOption, kPictureOption, kPngScaleOption, kPerCrossingOption,
       kSectionOption, kMeasuresOption, kMetadataOption},
      ""};
  return tool;
}

struct TRead {
  TOutputOptions Options;
  // Empty when both steps succeeded; the tests look at Options only then.
  std::optional<std::string> Problem;
};

TRead Read(const std::vector<std::string>& args) {
  // The first entry is the program's name, as in main. The others point into the strings of args,
  // which outlive both calls below.
  std::vector<const char*> argv = {"tool"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  TParsedCommandLine command;
  TRead read;
  read.Problem =
      ParseCommandLine(static_cast<int>(argv.size()), argv.data(), SharedOptionsTool(), command);
  // Skipped after a parsing problem, so that the earlier message is the one returned.
  if (!read.Problem) read.Problem = ReadOutputOptions(command, read.Options);
  return read;
}

// Ties references to the members so that two sets of options compare with one ==. A member that is
// not listed here is not compared, so a new one has to be added. The references must not outlive
// the options they came from.
auto Fields(const TOutputOptions& o) {
  return std::tie(o.OutputPath, o.PicturePath, o.PerCrossing, o.Section, o.MeasuresPath,
                  o.MetadataPath, o.Picture);
}

TEST(OutputOptions, ReadsTheSharedOptionsOrTellsTheFirstBadOne) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    // Left empty in the rows with a problem, where it is not looked at.
    TOutputOptions Expected;
    const char* Problem;  // empty: read
  };
  // A repeated option takes its last value, in either spelling: "--section phase" followed by
  // "--section=cosine" gives Cosine. The first row expects no arguments at all to equal default
  // options.
  const TCase cases[] = {
      {"none", {}, {}, ""},
      {"all",
       {"--output", "r.csv", "--png=p.png", "--per-crossing", "--section", "phase", "--measures",
        "m.csv", "--metadata", "d.json"},
       {"r.csv", "p.png", true, TSectionKind::Phase, "m.csv", "d.json", {}, {}},
       ""},
      {"the last of each",
       {"--output", "a", "--output", "b", "--section", "phase", "--section=cosine"},
       {"b", {}, false, TSectionKind::Cosine, {}, {}, {}, {}},
       ""},
      {"another section", {"--section", "sine"}, {}, "--section takes cosine or phase, not 'sine'"},
      {"an empty section", {"--section="}, {}, "--section takes cosine or phase, not ''"},
      {"a flag with a value", {"--per-crossing=1"}, {}, "option '--per-crossing' takes no value"},
      {"a flag with an empty value",
       {"--per-crossing="},
       {},
       "option '--per-crossing' takes no value"},
      {"a file without its name", {"--measures"}, {}, "option '--measures' needs a text"},
  };
  for (const TCase& c : cases) {
    const TRead read = Read(c.Args);
    if (*c.Problem != 0) {
      // An empty optional differs from any text, so a problem that was not reported fails here
      // without being dereferenced.
      EXPECT_EQ(read.Problem, c.Problem) << c.Name;
      continue;
    }
    EXPECT_EQ(read.Problem, std::nullopt) << c.Name;
    EXPECT_TRUE(Fields(read.Options) == Fields(c.Expected)) << c.Name;
  }
}

/// The picture's format follows --picture's file name; --png writes PNG whatever its name; a
/// scale asks for pixels. The record's command asks for the same picture again.
TEST(OutputOptions, PictureFormatAndScale) {
  constexpr auto kPdf = TPictureFormat::Pdf;
  constexpr auto kPng = TPictureFormat::Png;
  struct TCase {
    std::vector<std::string> Args;
    std::optional<std::string> Path;
    // Holds the format, the scale and a flag that is true for --picture and false for --png.
    // Without --png-scale the scale is 1.
    TPictureKind Kind;
    const char* Problem;  // empty: read
  };
  // "Fig.PDF" shows that the case of the ending does not matter, and ".pdf" that a bare ending is
  // not a name. For the scale, 3 and 8 pass while 0, 9 and 1.5 are refused.
  const TCase cases[] = {
      {{"--png", "a.pdf"}, "a.pdf", {kPng, 1, false}, ""},
      {{"--picture", "Fig.PDF"}, "Fig.PDF", {kPdf, 1, true}, ""},
      {{"--picture", "f.png", "--png-scale", "3"}, "f.png", {kPng, 3, true}, ""},
      {{"--png", "f.png", "--png-scale", "8"}, "f.png", {kPng, 8, false}, ""},
      {{"--png", "a.png", "--picture", "b.pdf"}, {}, {}, "give --png or --picture, not both"},
      {{"--picture", "f.svg"}, {}, {}, "--picture: the file's name must end in .png or .pdf"},
      {{"--picture", ".pdf"}, {}, {}, "--picture: the file's name must end in .png or .pdf"},
      {{"--png", "f.png", "--png-scale", "9"}, {}, {}, "--png-scale must be a whole number"},
      {{"--png", "f.png", "--png-scale", "1.5"}, {}, {}, "--png-scale must be a whole number"},
      {{"--png", "f.png", "--png-scale", "0"}, {}, {}, "--png-scale must be a whole number"},
      {{"--png-scale", "2"}, {}, {}, "--png-scale needs a PNG picture"},
      {{"--picture", "f.pdf", "--png-scale", "2"}, {}, {}, "--png-scale: 'f.pdf' is a PDF"},
  };
  for (const TCase& c : cases) {
    const TRead read = Read(c.Args);
    const std::string args = ::testing::PrintToString(c.Args);
    if (*c.Problem != 0) {
      ASSERT_TRUE(read.Problem) << args;
      // Searching backwards from position 0 can match only at the start, so the table gives just
      // the beginning of each message and the rest may say more.
      EXPECT_EQ(read.Problem->rfind(c.Problem, 0), 0u) << *read.Problem;
      continue;
    }
    ASSERT_EQ(read.Problem, std::nullopt) << args;
    EXPECT_EQ(read.Options.PicturePath, c.Path) << args;
    EXPECT_TRUE(read.Options.Picture == c.Kind) << args;
    // The record's command names the picture as it was asked for.
    TRunMetadata record;
    // The command starts with the tool's name alone, so whatever follows it afterwards was added
    // by WithOutputs. Accepted rows must therefore be written as it writes them: option and value
    // as separate words, the scale after the picture, and no scale when it is 1.
    record.Command = {"tool"};
    const std::vector<std::string> command = WithOutputs(record, read.Options).Command;
    EXPECT_EQ(std::vector<std::string>(command.begin() + 1, command.end()), c.Args) << args;
  }
}

/// Before anything runs: first the places as given (bad usage: two outputs that are one file,
/// however spelled and whether or not it exists yet, a name that is not UTF-8, the file that
/// standard output's rows go to), then the rows' file opened (a failure). A refusal touches
/// no file; the null device may take every output.
TEST(OutputOptions, OutputsAreCheckedBeforeAnythingRuns) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;  // paths in a fresh working folder
    int Status;                     // 0: accepted
    std::string Message;
  };
  // The byte 0xff never occurs in UTF-8. The dot after it also ends the hexadecimal escape.
  const std::string bad = "bad-\xff.png";
  // In a message about two options the second output would overwrite the first, in the order rows,
  // measures, record, picture. The row with "no/r.csv" given twice has both faults, a shared place
  // and a missing folder, and must get the usage refusal, which shows that places are compared
  // before the rows' file is opened.
  const TCase cases[] = {
      {"the measures over the rows",
       {"--output", "r.csv", "--measures", "./r.csv"},
       kExitUsage,
       "--output 'r.csv' and --measures './r.csv' name the same file: the measures would "
       "overwrite the rows"},
      {"the record over the rows",
       {"--output", "r.csv", "--metadata", "sub/../r.csv"},
       kExitUsage,
       "--output 'r.csv' and --metadata 'sub/../r.csv' name the same file: the record would "
       "overwrite the rows"},
      {"the picture over the rows",
       {"--output", "r.csv", "--png", "r.csv"},
       kExitUsage,
       "--output 'r.csv' and --png 'r.csv' name the same file: the picture would overwrite the "
       "rows"},
      {"the picture through a dangling link",
       {"--output", "r.csv", "--png", "link"},
       kExitUsage,
       "--output 'r.csv' and --png 'link' name the same file: the picture would overwrite the "
       "rows"},
      {"the picture over the measures",
       {"--measures", "m.csv", "--png", "m.csv"},
       kExitUsage,
       "--measures 'm.csv' and --png 'm.csv' name the same file: the picture would overwrite "
       "the measures"},
      {"the record over the measures",
       {"--measures", "m.csv", "--metadata", "./m.csv"},
       kExitUsage,
       "--measures 'm.csv' and --metadata './m.csv' name the same file: the record would "
       "overwrite the measures"},
      {"the picture over the record",
       {"--metadata", "d.json", "--png", "d.json"},
       kExitUsage,
       "--metadata 'd.json' and --png 'd.json' name the same file: the picture would overwrite "
       "the record"},
      {"a picture's name not in UTF-8",
       {"--png", bad},
       kExitUsage,
       "the picture's file name is not valid UTF-8"},
      {"a measures' name not in UTF-8",
       {"--measures", bad},
       kExitUsage,
       "the measures's file name is not valid UTF-8"},
      {"a record's name not in UTF-8",
       {"--metadata", bad},
       kExitUsage,
       "the record's file name is not valid UTF-8"},
      {"the picture over standard output's file",
       {"--png", "stdout.csv"},
       kExitUsage,
       "the picture 'stdout.csv' is the file the rows are written to"},
      {"the measures over standard output's file",
       {"--measures", "./stdout.csv"},
       kExitUsage,
       "the measures './stdout.csv' is the file the rows are written to"},
      {"the rows into a missing folder",
       {"--output", "no/r.csv"},
       kExitFailed,
       "cannot write the rows to 'no/r.csv': No such file or directory"},
      {"the rows into a folder",
       {"--output", "sub"},
       kExitFailed,
       "cannot write the rows to 'sub': Is a directory"},
      {"the places before the rows' file",
       {"--output", "no/r.csv", "--measures", "no/r.csv"},
       kExitUsage,
       "--output 'no/r.csv' and --measures 'no/r.csv' name the same file: the measures would "
       "overwrite the rows"},
      {"everything to the null device",
       {"--output", "/dev/null", "--measures", "/dev/null", "--metadata", "/dev/null", "--png",
        "/dev/null"},
       0,
       ""},
  };
  for (const TCase& c : cases) {
    // The second pass creates r.csv, m.csv and d.json beforehand, and the expected refusal is the
    // same in both.
    for (const bool exists : {false, true}) {
      const std::string where = std::string(c.Name) + (exists ? ", existing" : "");
      const TRead read = Read(c.Args);
      // Names that are not UTF-8 have to get through reading too; refusing them is left to
      // CheckOutputs.
      ASSERT_EQ(read.Problem, std::nullopt) << where;
      QTemporaryDir dir;
      // Goes out of scope before dir, so the working folder is given up before the temporary one
      // is removed.
      const test::TWorkingFolder working(dir.path().toStdString());
      // Without this folder the system could not resolve "sub/../r.csv"; it is also the target of
      // the row that writes the rows into a folder.
      QDir().mkdir("sub");
      QFile::link("r.csv", "link");
      if (exists)
        for (const char* name : {"r.csv", "m.csv", "d.json"})
          QFile(name).open(QIODevice::WriteOnly);
      // Plays the part of standard output sent to a file. It is opened before the entries are
      // listed, so its name is in both lists.
      std::FILE* out = std::fopen("stdout.csv", "w");
      ASSERT_NE(out, nullptr);
      // Hidden brings in names with a leading dot, such as a forgotten temporary file, and System
      // the link while it is dangling. Only names are compared, not contents.
      const auto entries = [] {
        return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System);
      };
      const QStringList before = entries();
      std::optional<TOutputRefusal> refusal;
      {
        // The inner block destroys rows while out is still open, and the second listing therefore
        // also shows what its destructor leaves behind.
        TRowOutput rows("tool", out, read.Options.OutputPath);
        refusal = CheckOutputs(read.Options, rows);
      }
      std::fclose(out);
      EXPECT_EQ(entries(), before) << where;
      if (c.Status == 0) {
        // The message after the macro is evaluated only when the expectation fails, that is, when
        // there is a refusal to read it from.
        EXPECT_FALSE(refusal) << where << ": " << refusal->Message;
        continue;
      }
      // Ends the test here if nothing was refused, since the next lines dereference the refusal.
      ASSERT_TRUE(refusal) << where;
      EXPECT_EQ(refusal->Status, c.Status) << where;
      EXPECT_EQ(refusal->Message, c.Message) << where;
    }
  }
}

}  // namespace
}  // namespace swaylab
