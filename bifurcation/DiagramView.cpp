/*
 * Draws the diagram and its strip from results that grow while they are shown, and turns mouse
 * actions into picked columns and zoom ranges. The points are kept in an image that gains just the
 * new columns at each paint, and is started over when the size, scale or results change. Screen
 * positions become columns through ColumnAt, which the tooltip, the click and the double-click
 * share. A press is remembered until its release, which either finishes a dragged box or counts as
 * a click. The results are not owned, and the two callbacks may be unset.
 */
#include "DiagramView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "runtime/ErrorBoxText.h"
#include "sim/RunMeasures.h"

namespace swaylab {
namespace {

// Exact comparison is meant: the slightest change of scale would put new columns out of line with
// those already drawn.
bool SameScale(const TDiagramScale& a, const TDiagramScale& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom &&
         a.XLow == b.XLow && a.XHigh == b.XHigh && a.YLow == b.YLow && a.YHigh == b.YHigh;
}

}  // namespace

TDiagramView::TDiagramView(QWidget* parent) : QWidget(parent) {
  setObjectName("DiagramView");
  // Without tracking, move events come only while a button is held, and the hover line would not
  // follow the mouse.
  setMouseTracking(true);
  // Qt then leaves out erasing the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(360, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::CrossCursor);
  // A click takes the focus from the texts, so that Backspace then goes back from a zoom.
  setFocusPolicy(Qt::ClickFocus);
}

void TDiagramView::Show(const TDiagramResults* results) {
  results_ = results;
  // Cleared even if the address is the same as before, since new results may lie where the old
  // ones did. The image is then drawn afresh.
  pointsFor_ = nullptr;
  // No count of columns equals -1, so the next Refresh cannot take the new results for ones
  // already shown.
  shownDone_ = -1;
  update();
}

void TDiagramView::Refresh() {
  if (results_ == nullptr || results_->Done() == shownDone_) return;
  update();
}

void TDiagramView::SetHint(const QString& hint) {
  hint_ = hint;
  update();
}

TDiagramLayout TDiagramView::Layout() const { return DiagramLayout(size(), font()); }

int TDiagramView::LevelsWanted() const {
  const int height = static_cast<int>(Layout().Diagram.height() * devicePixelRatioF());
  // A diagram 600 device pixels high asks for 1200 levels; one of 100 gets the least, 256, and no
  // height asks for more than 16384.
  return std::clamp(2 * height, 256, 16384);
}

void TDiagramView::UpdatePoints(const TDiagramLayout& layout) {
  const TDiagramResults& results = *results_;
  const TDiagramScale scale = DiagramScale(layout, results);
  const double ratio = devicePixelRatioF();
  // Rounded up, so that at a fractional pixel ratio the image still covers the frame's last,
  // partly filled pixel: 301 wide at 1.5 is 451.5, which gives 452.
  const QSize size(static_cast<int>(std::ceil(layout.Diagram.width() * ratio)),
                   static_cast<int>(std::ceil(layout.Diagram.height() * ratio)));
  const int widenings = results.Points().Widenings();
  // Any of these differences makes the columns already drawn useless. The widenings are compared
  // as well as the scale, so a widening alone also starts the image over.
  if (pointsFor_ != &results || points_.size() != size || !SameScale(scale, pointsScale_) ||
      widenings != pointsWidenings_ || points_.devicePixelRatio() != ratio) {
    points_ = QImage(size, QImage::Format_RGB32);
    points_.setDevicePixelRatio(ratio);
    points_.fill(Qt::white);
    pointsFor_ = &results;
    pointsScale_ = scale;
    pointsWidenings_ = widenings;
    // Makes the call below paint from the first column again.
    pointsColumns_ = 0;
  }
  // Only the columns that came since: the others are drawn already.
  PaintColumns(points_, scale, ratio, results, pointsColumns_);
  pointsColumns_ = results.Done();
}

void TDiagramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const TDiagramLayout layout = Layout();
  if (results_ == nullptr) {
    PaintDiagram(painter, layout, nullptr, nullptr, hint_);
  } else {
    // Noted at every paint, whatever caused it, so a repaint for a mouse move also spares the next
    // Refresh its work.
    shownDone_ = results_->Done();
    UpdatePoints(layout);
    PaintDiagram(painter, layout, results_, &points_);
  }
  // The column under the mouse, and the box being dragged.
  if (hoverX_ >= layout.Diagram.left() && hoverX_ <= layout.Diagram.right() && !boxTo_) {
    painter.setPen(QPen(QColor(0, 120, 215, 90), 1));
    painter.drawLine(hoverX_, layout.Diagram.top() + 1, hoverX_, layout.Diagram.bottom() - 1);
    painter.drawLine(hoverX_, layout.Strip.top() + 1, hoverX_, layout.Strip.bottom() - 1);
  }
  // A press alone draws nothing; boxTo_ is set once the mouse has moved far enough to count as a
  // drag.
  if (pressedAt_ && boxTo_) {
    painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
    painter.setBrush(QColor(0, 120, 215, 40));
    painter.drawRect(QRect(*pressedAt_, *boxTo_).normalized());
  }
}

QImage TDiagramView::Picture() const {
  // Drawn anew from the results instead of grabbed from the widget, which is how the hover line
  // and the box stay out.
  return DiagramPicture(size(), devicePixelRatioF(), font(), results_, {});
}

std::optional<int> TDiagramView::ColumnAt(QPoint point) const {
  if (results_ == nullptr) return std::nullopt;
  const TDiagramLayout layout = Layout();
  // Two pixels of slack on either side keep the first and last columns easy to hit. Downwards the
  // area runs on through the strip.
  if (point.x() < layout.Diagram.left() - 2 || point.x() > layout.Diagram.right() + 2 ||
      point.y() < layout.Diagram.top() || point.y() > layout.Strip.bottom())
    return std::nullopt;
  const TDiagramResults& results = *results_;
  const TDiagramScale scale = DiagramScale(layout, results);
  const auto& summaries = results.Summaries();
  // The nearest column kept, within half the room between columns (at least 3 pixels).
  const int count = results.Values().Count();
  // With a single column the divisor is 1 instead of 0.
  const double room = (scale.Right - scale.Left) / std::max(count - 1, 1);
  std::optional<int> nearest;
  // With 11 columns over 800 pixels the room is 80 and the reach 40.5; with 401 columns the room
  // is 2 and the reach stays at 3.
  double best = std::max(3.0, room / 2 + 0.5);
  const double from = results.Values().From(), to = results.Values().To();
  // Turns the position back into a fractional column number: from 0 to 10 in 11 columns, a point
  // at 3.2 gives 3.2 and the guess 3. Equal bounds would divide by zero, so they give 0.
  const double at =
      count > 1 && to != from ? (scale.XAt(point.x()) - from) / (to - from) * (count - 1) : 0;
  // Checked and clamped before rounding, since a value that is not finite or does not fit an int
  // has no defined conversion.
  const int guess =
      std::isfinite(at)
          ? static_cast<int>(std::lround(std::clamp(at, 0.0, static_cast<double>(count - 1))))
          : 0;
  // The guess assumes even spacing, so its neighbours are measured too, by the values the columns
  // really have.
  for (int k = std::max(guess - 2, 0); k <= std::min(guess + 2, count - 1); ++k) {
    // Summaries are kept in column order, so the first one that is missing ends the search.
    if (k >= static_cast<int>(summaries.size())) break;
    const double distance =
        std::fabs(scale.ToX(summaries[static_cast<std::size_t>(k)].Value) - point.x());
    // Of two columns equally near, the later one wins.
    if (distance <= best) {
      best = distance;
      nearest = k;
    }
  }
  return nearest;
}

std::optional<QPoint> TDiagramView::ColumnPoint(int column, double value) const {
  // Only columns already computed have a summary to look up.
  if (results_ == nullptr || column < 0 || column >= results_->Done()) return std::nullopt;
  const TDiagramScale scale = DiagramScale(Layout(), *results_);
  return QPoint(static_cast<int>(std::lround(
                    scale.ToX(results_->Summaries()[static_cast<std::size_t>(column)].Value))),
                static_cast<int>(std::lround(scale.ToY(value))));
}

QString TDiagramView::ColumnText(int column) const {
  if (results_ == nullptr || column < 0 || column >= results_->Done()) return {};
  const TDiagramResults& results = *results_;
  const TValueSummary& summary = results.Summaries()[static_cast<std::size_t>(column)];
  const TDiagramPoints::TColumn& points =
      results.Points().Columns()[static_cast<std::size_t>(column)];
  const TDiagramTexts texts = DiagramTexts(results.Settings());
  const QLocale locale;
  QStringList lines;
  // Both texts are put in by one call, so a "%" sequence inside the label is not taken for a
  // placeholder.
  lines << QStringLiteral("%1 = %2").arg(texts.Across,
                                         QString::fromStdString(results.Values().Text(column)));
  if (summary.Measures) {
    lines << QString::fromStdString(MeasuresFootText(*summary.Measures));
    // The verdict names the period of a periodic run; any other says whether one was found.
    if (summary.Measures->Verdict != TVerdict::Periodic)
      lines << (summary.Measures->Period > 0
                    ? QStringLiteral("period %1").arg(summary.Measures->Period)
                    : QStringLiteral("no period found"));
  }
  lines << QStringLiteral("%1 section %2, on %3 %4 of the diagram")
               .arg(locale.toString(static_cast<qulonglong>(points.Points)),
                    points.Points == 1 ? QStringLiteral("point") : QStringLiteral("points"),
                    locale.toString(static_cast<qulonglong>(points.Levels.size())),
                    points.Levels.size() == 1 ? QStringLiteral("height")
                                              : QStringLiteral("heights"));
  if (points.Outside > 0)
    lines << QStringLiteral("%1 of them outside the range shown")
                 .arg(locale.toString(static_cast<qulonglong>(points.Outside)));
  // A run that stopped at a fault still shows the points it gave before, with the reason below
  // them.
  if (!summary.Fault.empty())
    lines << QStringLiteral("The run stopped at a fault: %1")
                 .arg(QString::fromStdString(ErrorBoxText(summary.Fault)));
  lines << QStringLiteral("Click: into the main window · double-click: run it there");
  return lines.join('\n');
}

void TDiagramView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressedAt_ = event->position().toPoint();
    boxTo_.reset();
  }
  QWidget::mousePressEvent(event);
}

void TDiagramView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  hoverX_ = point.x();
  // Small movements within the start distance remain a click. Once there is a box it follows the
  // mouse, even back to where it began.
  if (pressedAt_ && (event->buttons() & Qt::LeftButton) &&
      (boxTo_ || (point - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()))
    boxTo_ = point;
  // Only a tooltip already on screen is moved along here; the first one comes through event(),
  // after Qt's usual delay.
  if (QToolTip::isVisible() && !boxTo_) {
    if (const auto column = ColumnAt(point))
      QToolTip::showText(event->globalPosition().toPoint(), ColumnText(*column), this);
    else
      QToolTip::hideText();
  }
  update();
}

void TDiagramView::mouseReleaseEvent(QMouseEvent* event) {
  // Without a remembered press there is nothing to finish. This is also the case for the release
  // that ends a double-click, as its second press arrives as a double-click event and sets no
  // pressedAt_.
  if (event->button() != Qt::LeftButton || !pressedAt_) return QWidget::mouseReleaseEvent(event);
  const QPoint point = event->position().toPoint();
  if (boxTo_) {
    FinishBox(point);
  } else if (const auto column = ColumnAt(*pressedAt_); column && picked_) {
    picked_(*column, false);
  }
  pressedAt_.reset();
  boxTo_.reset();
  update();
}

// The first click of the pair has already been reported with run false when this reports the
// column with run true, so the callback gets both calls in that order.
void TDiagramView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const auto column = ColumnAt(event->position().toPoint()); column && picked_)
    picked_(*column, true);
}

// Needs pressedAt_ still set, so the release handler resets it only after this call.
void TDiagramView::FinishBox(QPoint end) {
  if (results_ == nullptr || !zoomed_) return;
  const TDiagramLayout layout = Layout();
  const QRect box = QRect(*pressedAt_, end).normalized();
  // A width counts both edge pixels: dragging from x 100 to 102 gives 3 and passes.
  if (box.width() < 3) return;  // no range across to zoom into
  const TDiagramScale scale = DiagramScale(layout, *results_);
  // The part of the box beyond the plotted area is cut off, so a zoom never reaches outside the
  // range shown.
  const int left = std::max(box.left(), scale.Left), right = std::min(box.right(), scale.Right);
  const double from = scale.XAt(left), to = scale.XAt(right);
  // A box started in the diagram zooms its height too; one in the strip only across.
  std::optional<TVerticalRange> vertical;
  if (layout.Diagram.contains(*pressedAt_) && box.height() >= 3) {
    const int top = std::max(box.top(), scale.Top), bottom = std::min(box.bottom(), scale.Bottom);
    // Pixel rows count downwards, so the box's bottom edge gives the low value and its top edge
    // the high one.
    if (top < bottom) vertical = TVerticalRange{scale.YAt(bottom), scale.YAt(top)};
  }
  // Fails for a box that lay wholly beside the plotted area, whose edges cross over after the cut.
  if (from < to) zoomed_(from, to, vertical);
}

void TDiagramView::leaveEvent(QEvent* event) {
  hoverX_ = -1;
  update();
  QWidget::leaveEvent(event);
}

bool TDiagramView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto column = ColumnAt(help->pos())) {
      QToolTip::showText(help->globalPos(), ColumnText(*column), this);
    } else {
      QToolTip::hideText();
      // Ignoring the event tells Qt that no tooltip was shown here; it still counts as handled,
      // hence the true below.
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace swaylab
