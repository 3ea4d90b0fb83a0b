#include "SweepTool.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BifurcationPicture.h"
#include "platform/canvas/ImageCanvas.h"
#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/OutputFile.h"
#include "platform/runtime/X87Math.h"
#include "sim/DriveRing.h"
#include "sim/ParameterOptions.h"
#include "sim/SectionRows.h"
#include "sim/ThreadedSweep.h"

namespace swaylab {
namespace {

constexpr std::string_view kName = "swaylab-sweep";

void PrintUsage(std::FILE* stream) {
  std::fprintf(
      stream,
      "Usage: swaylab-sweep --vary NAME --from A --to B --count K [OPTION TEXT]...\n"
      "Runs the driven, damped pendulum once for each of K values of one parameter, from A to B\n"
      "in equal steps, and writes the section of every run as CSV:\n"
      "value,step,time,theta,omega,theta_plot,pixel_x,pixel_y, in the order of the values.\n"
      "NAME is one of theta0, omega0, frequency, position, quality, amplitude, steps, skip,\n"
      "pixel, scale. Texts use the decimal separator of your regional settings (currently "
      "'%c').\n\n"
      "The other parameters, as in swaylab-section:\n",
      DecimalSeparator());
  for (const auto& option : kParameterOptions) {
    const std::string defaultText = DefaultFieldText(option.Field);
    std::fprintf(stream, "  %-14.*s %s (default %s)\n", static_cast<int>(option.Name.size()),
                 option.Name.data(), std::string(option.Help).c_str(), defaultText.c_str());
  }
  std::fprintf(
      stream,
      "\nAnd:\n"
      "  --threads N    run N values at once (default: every processor this process may use)\n"
      "  --per-crossing write one row per crossing of the section (the middle row of each run\n"
      "                 of consecutive section steps)\n"
      "  --png FILE     also draw the bifurcation diagram into a PNG picture\n"
      "  --plot theta   put the reduced angle up in the diagram instead of omega\n"
      "  --help         show this help\n\n"
      "Under mpirun (or srun) the values are shared among the processes, each with its own\n"
      "threads; the output is the same bytes as from one process.\n\n"
      "Exit status: 0 done; 1 a value whose text does not convert or whose run faulted (its\n"
      "rows until then stay, and the sweep goes on), or a file that cannot be written; 2 bad\n"
      "usage.\n");
}

struct TSweepOptions {
  std::array<std::optional<std::string>, kParameterFieldCount> Texts;
  const TParameterOption* Varied = nullptr;
  std::string From, To;
  int Count = 0;
  int Threads = 0;
  bool PerCrossing = false;
  bool PlotTheta = false;
  std::optional<std::string> PicturePath;
  bool Help = false;
};

/// A whole positive number, or nothing.
std::optional<int> PositiveCount(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const int value = std::stoi(text);
  if (value < 1) return std::nullopt;
  return value;
}

/// Parses the arguments; an error message for bad usage.
std::optional<std::string> ParseOptions(int argc, const char* const* argv, TSweepOptions& o) {
  std::optional<std::string> countText, threadsText, plotText;
  bool haveFrom = false, haveTo = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      o.Help = true;
      return std::nullopt;
    }
    if (arg == "--per-crossing") {
      o.PerCrossing = true;
      continue;
    }
    std::optional<std::string> value;
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
      arg = arg.substr(0, equals);
    }
    const TParameterOption* parameter = FindParameterOption(arg);
    const bool known = parameter != nullptr || arg == "--vary" || arg == "--from" ||
                       arg == "--to" || arg == "--count" || arg == "--threads" || arg == "--png" ||
                       arg == "--plot";
    if (!known) return "unknown option '" + std::string(arg) + "'";
    if (!value) {
      if (i + 1 >= argc) return "option '" + std::string(arg) + "' needs a text";
      value = argv[++i];
    }
    if (parameter != nullptr) {
      o.Texts[static_cast<std::size_t>(parameter->Field)] = *value;
    } else if (arg == "--vary") {
      o.Varied = FindParameterOption("--" + *value);
      if (o.Varied == nullptr) return "'" + *value + "' is not a parameter to vary";
    } else if (arg == "--from") {
      o.From = *value, haveFrom = true;
    } else if (arg == "--to") {
      o.To = *value, haveTo = true;
    } else if (arg == "--count") {
      countText = *value;
    } else if (arg == "--threads") {
      threadsText = *value;
    } else if (arg == "--png") {
      o.PicturePath = *value;
    } else {
      plotText = *value;
    }
  }
  if (o.Varied == nullptr) return "which parameter to vary? (--vary NAME)";
  if (!haveFrom || !haveTo) return "the range needs --from A and --to B";
  if (!countText) return "how many values? (--count K)";
  const auto count = PositiveCount(*countText);
  if (!count) return "the count must be a whole number of at least 1, not '" + *countText + "'";
  o.Count = *count;
  o.Threads = UsableProcessorCount();
  if (threadsText) {
    const auto threads = PositiveCount(*threadsText);
    if (!threads)
      return "the threads must be a whole number of at least 1, not '" + *threadsText + "'";
    o.Threads = *threads;
  }
  if (plotText && *plotText != "omega" && *plotText != "theta")
    return "--plot takes omega or theta, not '" + *plotText + "'";
  o.PlotTheta = plotText && *plotText == "theta";
  if (o.Texts[static_cast<std::size_t>(o.Varied->Field)]) {
    std::string message(o.Varied->Name);
    return message.append(" is the parameter that varies");
  }
  if (o.PicturePath && !IsValidUtf8(*o.PicturePath))
    return "the picture's file name is not valid UTF-8";
  return std::nullopt;
}

/// The text with "." as its decimal point, as the CSV writes every number.
std::string WithPoint(std::string text) {
  for (char& c : text)
    if (c == DecimalSeparator()) c = '.';
  return text;
}

std::string Duration(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

/// The fixed parameters, for the diagram's caption.
std::string Caption(const TSweepOptions& o,
                    const std::array<std::string, kParameterFieldCount>& texts) {
  std::string caption;
  for (const auto& option : kParameterOptions) {
    if (&option == o.Varied || option.Field == TParameterField::PixelSize ||
        option.Field == TParameterField::VerticalScale)
      continue;
    if (!caption.empty()) caption += ", ";
    caption += std::string(option.Name.substr(2)) + " " +
               WithPoint(texts[static_cast<std::size_t>(option.Field)]);
  }
  caption += "; " + std::string(o.Varied->Name.substr(2)) + " from " + WithPoint(o.From) + " to " +
             WithPoint(o.To) + " in " + std::to_string(o.Count) + " values";
  if (o.PerCrossing) caption += ", one point per crossing";
  return caption;
}

}  // namespace

int RunSweepTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 TSweepTransport& transport) {
  const bool writer = transport.Rank() == 0;
  TSweepOptions options;
  if (const auto usageError = ParseOptions(argc, argv, options)) {
    if (writer) {
      std::fprintf(err, "%.*s: %s\n", static_cast<int>(kName.size()), kName.data(),
                   usageError->c_str());
      PrintUsage(err);
    }
    return 2;
  }
  if (options.Help) {
    if (!writer) return 0;
    PrintUsage(out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
      std::fprintf(err, "swaylab-sweep: cannot write the usage: %s\n", std::strerror(errno));
      return 1;
    }
    return 0;
  }

  // Writing the picture over the rows would lose them. Every process checks its own output
  // before any value runs, so that none runs values only to throw them away (under mpirun,
  // "/dev/stdout" names each one's own).
  if (options.PicturePath && IsSameFile(*options.PicturePath, fileno(out))) {
    if (writer)
      std::fprintf(err, "swaylab-sweep: the picture '%s' is the file the rows are written to\n",
                   options.PicturePath->c_str());
    return 2;
  }

  std::vector<std::string> valueTexts;
  const bool integerParameter =
      kParameterFields[static_cast<std::size_t>(options.Varied->Field)].IsInteger;
  try {
    valueTexts = SweepValueTexts(options.From, options.To, options.Count, integerParameter);
  } catch (const ERuntimeError& error) {
    if (writer) {
      std::fprintf(err, "swaylab-sweep: %s\n", ErrorBoxText(error.what()).c_str());
      PrintUsage(err);
    }
    return 2;
  }
  std::array<std::string, kParameterFieldCount> baseTexts;
  for (const auto& info : kParameterFields) {
    const auto& given = options.Texts[static_cast<std::size_t>(info.Field)];
    baseTexts[static_cast<std::size_t>(info.Field)] = given ? *given : DefaultFieldText(info.Field);
  }

  // This process's values: k % size == rank, run on its threads in the order of k.
  std::vector<int> mine;
  for (int k = transport.Rank(); k < options.Count; k += transport.Size()) mine.push_back(k);
  const auto runOne = [&](int k) {
    auto texts = baseTexts;
    texts[static_cast<std::size_t>(options.Varied->Field)] = valueTexts[k];
    return RunValue(texts, options.PerCrossing);
  };
  TThreadedSweep sweep(mine, options.Threads, runOne);
  if (!writer) {
    for (std::size_t i = 0; i < mine.size(); ++i) transport.Send(sweep.Next());
    return 0;
  }

  int status = 0;
  std::optional<TOutputFile> pictureFile;
  std::optional<TBifurcationPicture> picture;
  if (options.PicturePath) {
    pictureFile.emplace(*options.PicturePath);
    if (!pictureFile->Open()) {
      std::fprintf(err, "swaylab-sweep: cannot write the picture '%s': %s\n",
                   options.PicturePath->c_str(), pictureFile->Error().c_str());
      status = 1;
    }
    picture.emplace(std::string(options.Varied->Name.substr(2)),
                    StoreDouble(StrToFloat(options.From)), StoreDouble(StrToFloat(options.To)),
                    options.PlotTheta, Caption(options, baseTexts));
  }

  std::FILE* progress = isatty(fileno(err)) ? err : nullptr;
  const auto started = std::chrono::steady_clock::now();
  std::fputs(("value," + SectionCsvHeader()).c_str(), out);
  if (progress != nullptr)
    std::fprintf(progress, "0 of %d values, 0:00:00 elapsed", options.Count), std::fflush(progress);
  std::string text;
  for (int k = 0; k < options.Count; ++k) {
    const int rank = k % transport.Size();
    const TValueResult result = rank == 0 ? sweep.Next() : transport.Receive(rank);
    const std::string value = WithPoint(valueTexts[k]);
    text.clear();
    for (const TSectionStep& step : result.Rows) {
      text += value;
      text += ',';
      AppendSectionRow(text, step);
    }
    std::fwrite(text.data(), 1, text.size(), out);
    if (picture) {
      // The value as the run read it: its text converted back.
      double parameter = 0;
      try {
        parameter = static_cast<double>(StrToFloat(valueTexts[k]));
      } catch (const ERuntimeError&) {
      }
      for (const TSectionStep& step : result.Rows)
        picture->AddPoint(parameter, options.PlotTheta ? step.ThetaPlot : step.Omega);
    }
    if (!result.Fault.empty()) {
      if (progress != nullptr) std::fprintf(progress, "\r\033[K");
      std::fflush(out);
      std::fprintf(err, "value %s: %s\n", valueTexts[k].c_str(),
                   ErrorBoxText(result.Fault).c_str());
      status = 1;
    }
    if (progress != nullptr) {
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      const double left = elapsed / (k + 1) * (options.Count - k - 1);
      std::fprintf(progress, "\r\033[K%d of %d values, %s elapsed, %s left", k + 1, options.Count,
                   Duration(elapsed).c_str(), Duration(left).c_str());
      std::fflush(progress);
    }
  }
  if (progress != nullptr) std::fprintf(progress, "\r\033[K"), std::fflush(progress);

  // The picture shows every value, with the rows of faulted ones up to their faults.
  if (picture && pictureFile && pictureFile->IsOpen()) {
    EnsureGuiApplication();
    if (!pictureFile->Commit(PngBytes(picture->Draw()))) {
      std::fprintf(err, "swaylab-sweep: cannot write the picture '%s': %s\n",
                   options.PicturePath->c_str(), pictureFile->Error().c_str());
      status = 1;
    }
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "swaylab-sweep: cannot write the rows to the output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace swaylab
