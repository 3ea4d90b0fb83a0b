#include "RowOutput.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "CommandLine.h"

namespace swaylab {
namespace {

constexpr std::size_t kFileBuffer = std::size_t{1} << 20;

/// True when both paths name one file: the same file where it exists, the same place where
/// it does not exist yet.
bool SamePlace(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  std::error_code error;
  const auto canonicalA = std::filesystem::weakly_canonical(a, error);
  const auto canonicalB = std::filesystem::weakly_canonical(b, error);
  return !error && canonicalA == canonicalB;
}

}  // namespace

TRowOutput::TRowOutput(std::string_view tool, std::FILE* out, std::optional<std::string> path)
    : tool_(tool), out_(out), path_(std::move(path)) {
  if (path_) file_.emplace(*path_);
}

bool TRowOutput::Open(std::FILE* err) {
  if (!file_ || file_->Open()) return true;
  failed_ = true;
  ReportError(err, tool_, "cannot write the rows to '" + *path_ + "': " + file_->Error());
  return false;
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
  if (!failed_ && !buffer_.empty() && !file_->Write(buffer_)) failed_ = true;
  buffer_.clear();
}

bool TRowOutput::Failed() const { return file_ ? failed_ : std::ferror(out_) != 0; }

bool TRowOutput::Finish(std::FILE* err) {
  if (!file_) return FinishRowOutput(out_, err, tool_);
  Flush();
  if (!failed_ && file_->Commit()) return true;
  failed_ = true;
  ReportError(err, tool_, "cannot write the rows to '" + *path_ + "': " + file_->Error());
  return false;
}

std::optional<std::string> TRowOutput::PathProblem(std::string_view what,
                                                   const std::string& path) const {
  // The path is used byte for byte; a name that is no text in the file names' encoding
  // would show up under another name in every file manager.
  if (!IsValidUtf8(path)) return "the " + std::string(what) + "'s file name is not valid UTF-8";
  const bool sameFile = path_ ? SamePlace(path, *path_) : IsSameFile(path, fileno(out_));
  if (sameFile)
    return "the " + std::string(what) + " '" + path + "' is the file the rows are written to";
  return std::nullopt;
}

}  // namespace swaylab
