/*
 * Formats section steps as CSV rows and keeps them in order, first in a vector and, once that is
 * full, in a temporary file. The file holds raw TSectionStep records back to back, so a row's
 * index gives its byte offset. Writing and reading share one file position, which reading has to
 * put back at the end. The first failure stays in error_, and from then on no row goes to the file
 * until Clear.
 */
#include "SectionRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "CsvNumber.h"

namespace swaylab {
namespace {

/// The temporary folder: TMPDIR, or /tmp where it is not set.
std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

/// A file without a name in `folder`: made with one and unlinked at once, so that nothing is
/// left behind however the program ends. Null, with `error` set, when it cannot be made.
std::FILE* OpenUnnamedFile(const std::string& folder, std::string& error) {
  std::string name = folder + "/swaylab-rows-XXXXXX";
  // Replaces the X's in place, so that name holds the real path for unlink. The open descriptor
  // keeps the file usable after its name is gone.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  unlink(name.c_str());
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) {
    // errno is read before close can change it. A failed fdopen has not taken over fd, so it is
    // closed here.
    error = std::strerror(errno);
    close(fd);
  }
  return file;
}

}  // namespace

std::string SectionCsvHeader() { return "step,time,theta,omega,theta_plot,pixel_x,pixel_y\n"; }

void AppendSectionRow(std::string& text, const TSectionStep& step) {
  AppendCsvInteger(text, step.StepIndex);
  text += ',';
  AppendCsvNumber(text, step.SectionTime);
  text += ',';
  AppendCsvNumber(text, step.Theta);
  text += ',';
  AppendCsvNumber(text, step.Omega);
  text += ',';
  AppendCsvNumber(text, step.ThetaPlot);
  text += ',';
  AppendCsvInteger(text, step.PixelX);
  text += ',';
  AppendCsvInteger(text, step.PixelY);
  text += '\n';
}

TSectionRowStore::~TSectionRowStore() { Clear(); }

TSectionRowStore& TSectionRowStore::operator=(TSectionRowStore&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  rowsInMemory_ = other.rowsInMemory_;
  memory_ = std::move(other.memory_);
  // Leaving null behind keeps a single owner, so that the file is closed once.
  spill_ = std::exchange(other.spill_, nullptr);
  size_ = std::exchange(other.size_, 0);
  error_ = std::move(other.error_);
  other.memory_.clear();
  return *this;
}

void TSectionRowStore::Clear() {
  memory_.clear();
  // clear() alone keeps the capacity, which may be many megabytes after a long run.
  memory_.shrink_to_fit();
  if (spill_ != nullptr) std::fclose(spill_);
  spill_ = nullptr;
  size_ = 0;
  error_.clear();
}

void TSectionRowStore::Add(const TSectionStep& step) {
  ++size_;
  if (memory_.size() < rowsInMemory_) {
    memory_.push_back(step);
    return;
  }
  if (!error_.empty()) return;
  if (spill_ == nullptr) {
    spillFolder_ = TemporaryFolder();
    std::string reason;
    if ((spill_ = OpenUnnamedFile(spillFolder_, reason)) == nullptr) {
      error_ = "cannot make a temporary file in '" + spillFolder_ + "': " + reason;
      return;
    }
  }
  if (std::fwrite(&step, sizeof step, 1, spill_) != 1)
    error_ = "cannot write the temporary file in '" + spillFolder_ + "': " + std::strerror(errno);
}

bool TSectionRowStore::ReadSpilled(std::uint64_t first, std::vector<TSectionStep>& rows) const {
  constexpr std::size_t kChunk = 1 << 14;
  // Spilled rows are numbered after those in memory: with 1048576 kept there and 48 bytes a row,
  // row 1048578 lies at offset 96.
  const std::uint64_t offset = (first - memory_.size()) * sizeof(TSectionStep);
  // The last chunk is shorter: 20000 spilled rows come back as 16384 and then 3616. Since first is
  // below size_, a chunk is never empty and ForEachRow's loop advances.
  rows.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size_ - first)));
  if (std::fflush(spill_) != 0 || fseeko(spill_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
      std::fread(rows.data(), sizeof(TSectionStep), rows.size(), spill_) != rows.size()) {
    error_ = std::ferror(spill_) ? std::strerror(errno) : "the kept rows were cut short";
    return false;
  }
  // The next row goes after the last one again.
  fseeko(spill_, 0, SEEK_END);
  return true;
}

}  // namespace swaylab
