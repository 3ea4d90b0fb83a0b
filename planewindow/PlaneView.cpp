/*
 * Shows a plane's picture and turns pointer positions into its points. Painting and hit testing
 * share PlaneFrame with the widget's size and font, so PointAt undoes what PaintPlanePoints draws.
 * A left press inside the frame sets pressed_, moving far enough makes box_, and the release
 * clears both and reports either a click or a zoom. Each callback is optional and tested before
 * its call.
 */
#include "PlaneView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "planepicture/PlanePicture.h"

namespace swaylab {
namespace {

/// A press that moves less than this is a click, not a box.
constexpr int kDragPixels = 5;

bool Downwards(const TSweepRange& range) { return range.To() < range.From(); }

}  // namespace

TPlaneView::TPlaneView(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves come only while a button is held, and hovering would report nothing.
  setMouseTracking(true);
  setMinimumSize(420, 320);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setToolTip(
      QStringLiteral("Hover a point for its measures; click to put it into the main "
                     "window, right-click for its bifurcation diagrams; drag a box to "
                     "zoom"));
}

// Keeps the pointer, not a copy: the results must live until another Show replaces them. A drag in
// progress is dropped, as its box belongs to the former plane.
void TPlaneView::Show(const TPlaneResults* results) {
  results_ = results;
  box_ = {};
  pressed_.reset();
  update();
}

QRect TPlaneView::Frame() const { return PlaneFrame(size(), font()); }

// The division gives a first guess and the loops correct its rounding. With 3 cells over 10
// pixels, pixel 3 gives 9 / 10 = 0, but edge(1) is 3, so the cell is 1. Where several cells share
// a pixel, the first loop goes on to the last of them, the one the painter drew there.
int TPlaneView::CellOf(int pixel, int count, int length) {
  // The inverse of the painter's cell edges, k * length / count.
  int cell = static_cast<int>(static_cast<long long>(pixel) * count / std::max(length, 1));
  const auto edge = [&](int k) {
    return static_cast<int>(static_cast<long long>(k) * length / count);
  };
  while (cell + 1 < count && edge(cell + 1) <= pixel) ++cell;
  while (cell > 0 && edge(cell) > pixel) --cell;
  return std::clamp(cell, 0, count - 1);
}

std::optional<std::size_t> TPlaneView::PointAt(QPoint position) const {
  if (results_ == nullptr) return std::nullopt;
  const QRect frame = Frame();
  if (!frame.contains(position)) return std::nullopt;
  const TCheckedPlane& plane = results_->Plane();
  const int column = CellOf(position.x() - frame.left(), plane.Count(), frame.width());
  const int row = CellOf(position.y() - frame.top(), plane.Count2(), frame.height());
  // Mirrors the column and row just as PaintPlanePoints does; the two must change together.
  const int i = Downwards(plane.Across().Range()) ? plane.Count() - 1 - column : column;
  const int j = Downwards(plane.Range2()) ? row : plane.Count2() - 1 - row;
  return static_cast<std::size_t>(j) * plane.Count() + i;
}

QPoint TPlaneView::CellCentre(std::size_t point) const {
  if (results_ == nullptr) return {};
  const QRect frame = Frame();
  const TCheckedPlane& plane = results_->Plane();
  const int i = static_cast<int>(point % plane.Count()),
            j = static_cast<int>(point / plane.Count());
  const int column = Downwards(plane.Across().Range()) ? plane.Count() - 1 - i : i;
  const int row = Downwards(plane.Range2()) ? j : plane.Count2() - 1 - j;
  const auto middle = [](int k, int count, int length) {
    // The middle of cell k is (2k + 1) / (2 * count) of the length: 3 cells over 10 pixels have
    // theirs at 1, 5 and 8.
    return static_cast<int>((2LL * k + 1) * length / (2LL * count));
  };
  return {frame.left() + middle(column, plane.Count(), frame.width()),
          frame.top() + middle(row, plane.Count2(), frame.height())};
}

void TPlaneView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (results_ == nullptr) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, hint_);
    return;
  }
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPlane(painter, size(), *results_);
  if (!box_.isNull()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 255, 40));
    painter.drawRect(box_.normalized());
  }
}

QImage TPlaneView::Picture() {
  QImage image(size(), QImage::Format_RGB32);
  // Renders the widget as it looks now, with the hint when there are no results and the box of a
  // drag in progress.
  render(&image);
  return image;
}

void TPlaneView::mousePressEvent(QMouseEvent* event) {
  const auto point = PointAt(event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    if (point && menuAsked_) menuAsked_(*point, event->globalPosition().toPoint());
    return;
  }
  // A press outside the frame starts nothing, so the release after it is ignored.
  if (event->button() == Qt::LeftButton && point) pressed_ = event->position().toPoint();
}

void TPlaneView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (pressed_ && (at - *pressed_).manhattanLength() >= kDragPixels) {
    // Clipped to the frame so that both corners of the box lie on points at the release.
    box_ = QRect(*pressed_, at).normalized() & Frame();
    update();
  }
  if (hovered_) hovered_(PointAt(at));
}

void TPlaneView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // The drag is cleared before any callback runs, so a callback that calls Show finds none in
  // progress.
  const QPoint start = *pressed_;
  pressed_.reset();
  const QRect box = box_;
  box_ = {};
  update();
  // No box was made, so this is a click, and it counts for the point where the button went down.
  if (box.isNull()) {
    if (const auto point = PointAt(start); point && picked_) picked_(*point);
    return;
  }
  const auto first = PointAt(box.topLeft()), last = PointAt(box.bottomRight());
  if (!first || !last || !zoomed_) return;
  const int count = results_->Plane().Count();
  const int i0 = static_cast<int>(*first % count), j0 = static_cast<int>(*first / count);
  const int i1 = static_cast<int>(*last % count), j1 = static_cast<int>(*last / count);
  // The top left corner need not hold the lower indices: on a rising second axis the top row has
  // the highest j. Sorting gives first and last index on each axis, both included.
  zoomed_({std::min(i0, i1), std::max(i0, i1), std::min(j0, j1), std::max(j0, j1)});
}

void TPlaneView::leaveEvent(QEvent*) {
  // No move event comes from outside the widget, so the last point would otherwise stay reported.
  if (hovered_) hovered_(std::nullopt);
}

}  // namespace swaylab
