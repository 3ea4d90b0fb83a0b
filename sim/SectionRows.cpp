#include "SectionRows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CsvNumber.h"

namespace swaylab {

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

void TSectionRowStore::Clear() {
  memory_.clear();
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
  if (spill_ == nullptr && (spill_ = std::tmpfile()) == nullptr) {
    error_ = std::strerror(errno);
    return;
  }
  if (std::fwrite(&step, sizeof step, 1, spill_) != 1) error_ = std::strerror(errno);
}

bool TSectionRowStore::ReadSpilled(std::uint64_t first, std::vector<TSectionStep>& rows) const {
  constexpr std::size_t kChunk = 1 << 14;
  const std::uint64_t offset = (first - memory_.size()) * sizeof(TSectionStep);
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
