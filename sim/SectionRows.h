/// \brief The section as CSV rows, the same bytes wherever they are written, and a store that
/// keeps a run's rows without holding a huge run in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "SectionStep.h"

namespace swaylab {

/// "step,time,theta,omega,theta_plot,pixel_x,pixel_y" and a newline.
std::string SectionCsvHeader();

/// Appends one row: every number with 17 significant digits and "." as the decimal point,
/// whatever the locale, and a newline.
void AppendSectionRow(std::string& text, const TSectionStep& step);

/// Text handed to `write` (a callable taking the text and returning false when it failed) in
/// pieces of about 1 MiB, so that a file of any size takes little memory on its way out.
template <class Write>
class TChunkedText {
 public:
  TChunkedText(Write& write, std::string start) : write_(write), text_(std::move(start)) {}
  /// Where the next text goes.
  std::string& Text() { return text_; }
  /// Hands the text over once it is large enough; false once a write has failed.
  bool Pass() {
    if (text_.size() < (std::size_t{1} << 20)) return true;
    written_ = write_(text_);
    text_.clear();
    return written_;
  }
  /// Hands over the rest; true when every write succeeded.
  bool Finish() { return written_ && (text_.empty() || write_(text_)); }

 private:
  Write& write_;
  std::string text_;
  bool written_ = true;
};

/// The rows of one run, in order. The first rows (kRowsInMemory unless told) stay in memory (48
/// bytes each); later ones go to an unnamed temporary file in TMPDIR (or /tmp), so that a run of
/// any length keeps every row without growing the program's memory past that.
class TSectionRowStore {
 public:
  static constexpr std::size_t kRowsInMemory = 1 << 20;  // 48 MiB

  explicit TSectionRowStore(std::size_t rowsInMemory = kRowsInMemory)
      : rowsInMemory_(rowsInMemory) {}
  ~TSectionRowStore();
  TSectionRowStore(const TSectionRowStore&) = delete;
  TSectionRowStore& operator=(const TSectionRowStore&) = delete;
  TSectionRowStore(TSectionRowStore&& other) noexcept { *this = std::move(other); }
  TSectionRowStore& operator=(TSectionRowStore&& other) noexcept;

  void Clear();
  void Add(const TSectionStep& step);
  std::uint64_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  /// Calls `visit` with every row in order; stops and returns false when `visit` does, or when
  /// a kept row cannot be read back (Error() then says why).
  template <class Visit>
  bool ForEachRow(Visit&& visit) const;

  /// Calls `write` with the CSV text (header first) in pieces of about a megabyte; stops and
  /// returns false when `write` does. A row that could not be kept is an error: Error() says
  /// why and the text is not written.
  template <class Write>
  bool WriteCsv(Write&& write) const;
  const std::string& Error() const { return error_; }

 private:
  bool ReadSpilled(std::uint64_t first, std::vector<TSectionStep>& rows) const;

  std::size_t rowsInMemory_;
  std::vector<TSectionStep> memory_;
  std::FILE* spill_ = nullptr;
  std::string spillFolder_;  // where the spill file is, for the errors
  std::uint64_t size_ = 0;
  mutable std::string error_;
};

template <class Visit>
bool TSectionRowStore::ForEachRow(Visit&& visit) const {
  if (!error_.empty()) return false;
  for (const TSectionStep& step : memory_)
    if (!visit(step)) return false;
  std::vector<TSectionStep> spilled;
  for (std::uint64_t first = memory_.size(); first < size_; first += spilled.size()) {
    if (!ReadSpilled(first, spilled)) return false;
    for (const TSectionStep& step : spilled)
      if (!visit(step)) return false;
  }
  return true;
}

template <class Write>
bool TSectionRowStore::WriteCsv(Write&& write) const {
  if (!error_.empty()) return false;
  TChunkedText csv(write, SectionCsvHeader());
  const bool read = ForEachRow([&](const TSectionStep& step) {
    AppendSectionRow(csv.Text(), step);
    return csv.Pass();
  });
  return read && csv.Finish();
}

}  // namespace swaylab
