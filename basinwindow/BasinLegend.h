/// \brief The attractors of a computed basin (colour, label, period, rotation, share) and the
/// diagnostics of its boundaries.
#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;

namespace swaylab {

struct TBasin;
struct TBasinDiagnostics;

class TBasinLegend final : public QWidget {
 public:
  explicit TBasinLegend(QWidget* parent = nullptr);

  /// The basin's attractors, and the diagnostics when given (a complete basin).
  void Show(const TBasin& basin, const TBasinDiagnostics* diagnostics);
  /// Nothing computed yet, or computing.
  void Clear();

  QTableWidget* Table() const { return table_; }
  /// "Sb 0.671 · Sbb 0.848 · α 0.163 · d 1.84", or "" before a basin is complete.
  QString DiagnosticsText() const;

 private:
  QTableWidget* table_ = nullptr;
  QLabel* entropy_ = nullptr;
  QLabel* boundaryEntropy_ = nullptr;
  QLabel* exponent_ = nullptr;
  QLabel* dimension_ = nullptr;
};

}  // namespace swaylab
