/*
 * Shows a basin's attractors as table rows with colour swatches, and its four diagnostics as
 * labels beneath. Show starts from the cleared state and fills in what it is given, so an
 * incomplete basin can list attractors while its diagnostics stay dashes. The dash is also the
 * state that DiagnosticsText reads back: the labels themselves hold the results, and no copy of
 * the numbers is kept.
 */
#include "BasinLegend.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "basins/Basin.h"
#include "basins/BasinRecord.h"
#include "tools/basins/BasinsPicture.h"

namespace swaylab {
namespace {

// Follows the user's locale, so the decimal sign may be a comma. A value that is not finite
// becomes a dash.
QString Fixed(double value, int decimals) {
  return std::isfinite(value) ? QLocale().toString(value, 'f', decimals) : QStringLiteral("–");
}

// Leaves out Qt::ItemIsEditable, so the cell can be selected but not changed. The item belongs to
// no one until setItem hands it to the table.
QTableWidgetItem* Item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

/// A row of the legend: the colour, label, period, rotation and share.
void AddRow(QTableWidget& table, int label, const QString& period, const QString& rotation,
            double share) {
  // The row count before the insertion is the index of the new last row, so rows appear in the
  // order of the calls.
  const int row = table.rowCount();
  table.insertRow(row);
  QPixmap swatch(14, 14);
  // The colour is looked up by label alone, so the unresolved starts get theirs in the same way as
  // an attractor.
  swatch.fill(QColor::fromRgb(BasinColour(label)));
  auto* colour = Item(QString());
  colour->setIcon(QIcon(swatch));
  table.setItem(row, 0, colour);
  table.setItem(row, 1, Item(QString::number(label)));
  table.setItem(row, 2, Item(period));
  table.setItem(row, 3, Item(rotation));
  // The share comes as a fraction: 0.4236 is shown as 42.4 %, with the locale's decimal sign.
  table.setItem(row, 4, Item(Fixed(100 * share, 1) + QStringLiteral(" %")));
}

}  // namespace

TBasinLegend::TBasinLegend(QWidget* parent) : QWidget(parent) {
  // Created without a parent, like the labels and boxes below; adding them to the layouts gives
  // them one, and Qt then deletes them with the legend.
  table_ = new QTableWidget(0, 5);
  table_->setObjectName("AttractorTable");
  table_->setHorizontalHeaderLabels({QString(), QStringLiteral("Label"), QStringLiteral("Period"),
                                     QStringLiteral("Rotation"), QStringLiteral("Share")});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setToolTip(
      QStringLiteral("The attractors, numbered by rotation, then period, then their smallest "
                     "section point: period in drive periods, rotation in turns per drive "
                     "period, share of the starts; −1 are the starts that did not settle"));
  table_->setMinimumHeight(120);

  // Makes a label for one result, starting at the dash that means no value; its text can be
  // selected with the mouse for copying.
  const auto value = [](const QString& tip) {
    auto* label = new QLabel(QStringLiteral("–"));
    label->setToolTip(tip);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  entropy_ =
      value(QStringLiteral("Basin entropy: the mean Gibbs entropy of the labels in "
                           "boxes of 5 × 5 starts"));
  boundaryEntropy_ = value(QStringLiteral(
      "Boundary basin entropy: the same over the boxes with more than one label; above "
      "ln 2 = 0.693 it tells a fractal boundary"));
  exponent_ = value(QStringLiteral(
      "Uncertainty exponent: the slope of the fraction of uncertain starts against their "
      "distance, log-log"));
  dimension_ = value(QStringLiteral("The boundary's dimension, 2 − α"));
  auto* diagnostics = new QGroupBox(QStringLiteral("Diagnostics"));
  auto* form = new QFormLayout(diagnostics);
  form->addRow(QStringLiteral("Sb"), entropy_);
  form->addRow(QStringLiteral("Sbb"), boundaryEntropy_);
  form->addRow(QStringLiteral("α"), exponent_);
  form->addRow(QStringLiteral("d"), dimension_);

  auto* attractors = new QGroupBox(QStringLiteral("Attractors"));
  auto* table = new QVBoxLayout(attractors);
  table->addWidget(table_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives spare height to the table, while the diagnostics keep their own.
  layout->addWidget(attractors, 1);
  layout->addWidget(diagnostics);
}

// Removing the rows deletes their items but keeps the column headers. The dashes must match the
// one DiagnosticsText tests for.
void TBasinLegend::Clear() {
  table_->setRowCount(0);
  for (QLabel* label : {entropy_, boundaryEntropy_, exponent_, dimension_})
    label->setText(QStringLiteral("–"));
}

void TBasinLegend::Show(const TBasin& basin, const TBasinDiagnostics* diagnostics) {
  // Without this, rows would pile up with each call, and old diagnostics would stay beside a basin
  // that has none.
  Clear();
  for (const TBasinAttractor& a : basin.Attractors)
    AddRow(*table_, a.Label, QString::number(a.Orbit.Period), Fixed(a.Orbit.Rotation(), 3),
           basin.Share(a));
  // The starts that did not settle come last, without period or rotation, and only when there are
  // some. Their share is of all starts: 1200 of 40000 gives 0.03, shown as 3.0 %.
  if (basin.Unresolved > 0)
    AddRow(*table_, kUnresolved, QStringLiteral("–"), QStringLiteral("–"),
           static_cast<double>(basin.Unresolved) / static_cast<double>(basin.StartCount()));
  // The diagnostics keep the dashes that Clear set.
  if (diagnostics == nullptr) return;
  entropy_->setText(Fixed(diagnostics->Entropy.Basin, 3));
  boundaryEntropy_->setText(Fixed(diagnostics->Entropy.Boundary, 3));
  exponent_->setText(Fixed(diagnostics->Uncertainty.Exponent, 3));
  dimension_->setText(Fixed(diagnostics->Uncertainty.Dimension, 3));
}

// Joins the texts as shown, so its numbers have the same three decimals and decimal sign as the
// labels.
QString TBasinLegend::DiagnosticsText() const {
  // The first label stands for all four, since Show sets them together.
  if (entropy_->text() == QStringLiteral("–")) return {};
  return QStringLiteral("Sb %1 · Sbb %2 · α %3 · d %4")
      .arg(entropy_->text(), boundaryEntropy_->text(), exponent_->text(), dimension_->text());
}

}  // namespace swaylab
