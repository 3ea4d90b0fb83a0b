/*
 * Sends a tool's rows either straight to a stream or, when given a path, through a memory buffer
 * into an output file that is committed at the end. OpenProblem opens the file, so it comes before
 * the first write; the first failure sets failed_, after which further rows are dropped and Finish
 * skips the commit. SideOutputsProblem checks the names of the other outputs against the rows'
 * destination and one another.
 */
#include "RowOutput.h"

#include <vector>

#include "CommandLine.h"

namespace swaylab {
namespace {

// Rows for a file gather up to 1,048,576 bytes before a write; the text that crosses the mark goes
// out whole with the rest.
constexpr std::size_t kFileBuffer = std::size_t{1} << 20;

/// A file a tool writes: its option, what it holds, its path.
struct TNamedOutput {
  std::string_view Option;  // "--png"
  std::string_view What;    // "picture"
  std::string Path;
};

}  // namespace

TRowOutput::TRowOutput(std::string_view tool, std::FILE* out, std::optional<std::string> path)
    : tool_(tool), out_(out), path_(std::move(path)) {
  if (path_) file_.emplace(*path_);
}

std::optional<std::string> TRowOutput::OpenProblem() {
  if (!file_ || file_->Open()) return std::nullopt;
  failed_ = true;
  return "cannot write the rows to '" + *path_ + "': " + file_->Error();
}

void TRowOutput::Write(std::string_view text) {
  if (!file_) {
    std::fwrite(text.data(), 1, text.size(), out_);
    return;
  }
  if (failed_) return;
  buffer_.append(text);
  if (buffer_.size() >= kFileBuffer) Flush();
}

void TRowOutput::Flush() {
  if (!file_) {
    std::fflush(out_);
    return;
  }
  // The buffer is emptied even after a failed write, so rows that could not be written are not
  // tried again.
  if (!failed_ && !buffer_.empty() && !file_->Write(buffer_)) failed_ = true;
  buffer_.clear();
}

// The stream's error flag stays set after a failed write, so out_ needs no copy of it in failed_.
bool TRowOutput::Failed() const { return file_ ? failed_ : std::ferror(out_) != 0; }

bool TRowOutput::Finish(std::FILE* err) {
  if (!file_) return FinishRowOutput(out_, err, tool_);
  Flush();
  if (!failed_ && file_->Commit()) return true;
  failed_ = true;
  ReportError(err, tool_, "cannot write the rows to '" + *path_ + "': " + file_->Error());
  return false;
}

std::optional<std::string> TRowOutput::SideOutputsProblem(
    const std::optional<std::string>& measures, const std::optional<std::string>& metadata,
    const std::optional<std::string>& picture) const {
  std::vector<TNamedOutput> sides;
  if (measures) sides.push_back({"--measures", "measures", *measures});
  if (metadata) sides.push_back({"--metadata", "record", *metadata});
  if (picture) sides.push_back({"--png", "picture", *picture});
  for (const TNamedOutput& side : sides) {
    // The path is used byte for byte; a name that is no text in the file names' encoding
    // would show up under another name in every file manager.
    if (!IsValidUtf8(side.Path))
      return "the " + std::string(side.What) + "'s file name is not valid UTF-8";
    if (!path_ && IsSameFile(side.Path, fileno(out_)))
      return "the " + std::string(side.What) + " '" + side.Path +
             "' is the file the rows are written to";
  }
  // The rows come first, so in a clash with a side file they are named as what would be
  // overwritten. With all four outputs the loops compare 4 * 3 / 2 = 6 pairs.
  std::vector<TNamedOutput> all;
  if (path_) all.push_back({"--output", "rows", *path_});
  all.insert(all.end(), sides.begin(), sides.end());
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (IsSameOutputPlace(all[i].Path, all[j].Path))
        return std::string(all[i].Option) + " '" + all[i].Path + "' and " +
               std::string(all[j].Option) + " '" + all[j].Path + "' name the same file: the " +
               std::string(all[j].What) + " would overwrite the " + std::string(all[i].What);
  return std::nullopt;
}

}  // namespace swaylab
