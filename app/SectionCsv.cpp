/*
 * Writes section rows as CSV through a callback. Every row goes straight from the store; one row
 * per crossing goes from the store through TCrossingFilter into TCsvPieces, which gathers text and
 * hands it on.
 */
#include "SectionCsv.h"

#include "sim/CrossingFilter.h"

namespace swaylab {
namespace {

constexpr std::size_t kPieceSize = 1 << 20;

/// The rows that reach it, as CSV text handed on in pieces.
class TCsvPieces final : public TRunObserver {
 public:
  explicit TCsvPieces(const std::function<bool(const std::string&)>& write)
      : write_(write), text_(SectionCsvHeader()) {}
  void OnSectionStep(const TSectionStep& step) override {
    AppendSectionRow(text_, step);
    // The check follows the append, so a piece ends on a whole row and may run slightly past
    // 1,048,576 bytes.
    if (text_.size() >= kPieceSize) Hand();
  }
  /// Hands on what is left; false once a write has failed.
  bool Finish() {
    if (!text_.empty()) Hand();
    return written_;
  }
  bool Written() const { return written_; }

 private:
  void Hand() {
    // After one failed write the callback is not called again; the text is still dropped.
    if (written_) written_ = write_(text_);
    text_.clear();
  }

  const std::function<bool(const std::string&)>& write_;
  std::string text_;
  bool written_ = true;
};

}  // namespace

bool WriteSectionCsv(const TSectionRowStore& rows, bool perCrossing,
                     const std::function<bool(const std::string&)>& write) {
  if (!perCrossing) return rows.WriteCsv(write);
  if (!rows.Error().empty()) return false;
  TCsvPieces pieces(write);
  TCrossingFilter crossings(pieces);
  const bool read = rows.ForEachRow([&](const TSectionStep& step) {
    crossings.OnSectionStep(step);
    return pieces.Written();
  });
  if (!read) return false;
  // The last run has no later row to end it, so the filter is flushed before Finish hands on the
  // remaining text.
  crossings.Flush();
  return pieces.Finish();
}

QString RecordPathBeside(const QString& csvPath) {
  // "run.CSV" gives "run.json", and "run.txt" gives "run.txt.json".
  if (csvPath.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
    return csvPath.chopped(4) + QStringLiteral(".json");
  return csvPath + QStringLiteral(".json");
}

}  // namespace swaylab
