/*
 * Draws the grid's picture as a square with its ranges beside it, and turns mouse events into
 * cells and ranges. Frame derives the square from the widget's present size, and the conversions
 * between pixels, cells, θ0 and ω0 go through it, so painting and picking agree after a resize. A
 * press on the picture sets pressed_, moves update dragged_, and the release decides between a
 * click and a zoom box.
 */
#include "BasinView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "runtime/NumberText.h"

namespace swaylab {
namespace {

/// Room for the axes' texts around the picture.
constexpr int kMarginLeft = 64, kMarginRight = 16, kMarginTop = 16, kMarginBottom = 40;
/// A press and release closer than this (in pixels) is a click, not a box.
constexpr int kClickDistance = 4;

QString Number(double value) { return QString::fromStdString(FloatToStr(value)); }

}  // namespace

TBasinView::TBasinView(QWidget* parent) : QWidget(parent) {
  setObjectName("BasinView");
  setMouseTracking(true);
  setMinimumSize(240, 240);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setToolTip(
      QStringLiteral("Click a start to put it into the main window; drag a box to zoom into it "
                     "(Backspace goes back)"));
}

void TBasinView::Show(const QImage& picture, const TBasinSettings& settings) {
  picture_ = picture;
  settings_ = settings;
  update();
}

QRect TBasinView::Frame() const {
  // The smaller free length sets the side, at least 1 so that the divisions by the frame's size
  // hold. A widget of 1100 × 640 leaves 1020 × 584: the side is 584 and the left edge 64 + (1020 -
  // 584) / 2 = 282.
  const int side = std::max(
      1, std::min(width() - kMarginLeft - kMarginRight, height() - kMarginTop - kMarginBottom));
  const int left = kMarginLeft + std::max(0, (width() - kMarginLeft - kMarginRight - side) / 2);
  return {left, kMarginTop, side, side};
}

double TBasinView::ThetaAt(double x) const {
  const QRect frame = Frame();
  return settings_.ThetaLow +
         (x - frame.left()) / frame.width() * (settings_.ThetaHigh - settings_.ThetaLow);
}

double TBasinView::OmegaAt(double y) const {
  const QRect frame = Frame();
  return settings_.OmegaHigh -
         (y - frame.top()) / frame.height() * (settings_.OmegaHigh - settings_.OmegaLow);
}

std::optional<QPoint> TBasinView::CellAt(QPoint point) const {
  if (picture_.isNull()) return std::nullopt;
  const QRect frame = Frame();
  if (!frame.contains(point)) return std::nullopt;
  const int cells = settings_.Cells;
  // The half takes the pixel's centre. With 200 cells over 560 pixels, offset 559 gives 559.5 *
  // 200 / 560 = 199.8, so cell 199.
  const int i = std::clamp(
      static_cast<int>(std::floor((point.x() - frame.left() + 0.5) * cells / frame.width())), 0,
      cells - 1);
  const int row = std::clamp(
      static_cast<int>(std::floor((point.y() - frame.top() + 0.5) * cells / frame.height())), 0,
      cells - 1);
  return QPoint(i, cells - 1 - row);
}

QPoint TBasinView::PointOf(int i, int j) const {
  const QRect frame = Frame();
  const double cells = settings_.Cells;
  // With 200 cells over 560 pixels, cell (0, 0) lies at offsets 1 and 558: at the left and near
  // the bottom, since j counts upwards.
  return {frame.left() + static_cast<int>((i + 0.5) / cells * frame.width()),
          frame.top() + static_cast<int>((cells - j - 0.5) / cells * frame.height())};
}

void TBasinView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (picture_.isNull()) {
    painter.drawText(rect(), Qt::AlignCenter, hint_);
    return;
  }
  const QRect frame = Frame();
  painter.drawImage(frame, picture_);
  painter.setPen(palette().windowText().color());
  // A one-pixel outline falls one pixel beyond a rectangle's right and bottom, so the rectangle is
  // shrunk to keep the line on the picture.
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();
  // The ranges at the picture's edges, and the axes' names.
  painter.drawText(QRect(frame.left(), frame.bottom() + 4, frame.width(), line),
                   Qt::AlignLeft | Qt::AlignTop, Number(settings_.ThetaLow));
  painter.drawText(QRect(frame.left(), frame.bottom() + 4, frame.width(), line),
                   Qt::AlignRight | Qt::AlignTop, Number(settings_.ThetaHigh));
  painter.drawText(QRect(frame.left(), frame.bottom() + 4, frame.width(), line), Qt::AlignHCenter,
                   QStringLiteral("θ0 (rad)"));
  painter.drawText(QRect(0, frame.top(), kMarginLeft - 6, line), Qt::AlignRight | Qt::AlignTop,
                   Number(settings_.OmegaHigh));
  painter.drawText(QRect(0, frame.bottom() - line, kMarginLeft - 6, line),
                   Qt::AlignRight | Qt::AlignBottom, Number(settings_.OmegaLow));
  painter.drawText(QRect(0, frame.center().y() - line / 2, kMarginLeft - 6, line),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ω0"));
  // The box appears from the same distance at which the release takes the drag for a zoom.
  if (pressed_ && (dragged_ - *pressed_).manhattanLength() >= kClickDistance) {
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(QColor(255, 255, 255, 48));
    painter.drawRect(QRect(*pressed_, dragged_).normalized());
  }
}

void TBasinView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint())) return;
  pressed_ = event->position().toPoint();
  dragged_ = *pressed_;
}

void TBasinView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (pressed_) {
    dragged_ = point;
    update();
  }
  if (hovered_) {
    const auto cell = CellAt(point);
    hovered_(cell ? cell->x() : -1, cell ? cell->y() : -1);
  }
}

void TBasinView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  const QPoint from = *pressed_;
  const QPoint to = event->position().toPoint();
  pressed_.reset();
  update();
  if ((to - from).manhattanLength() < kClickDistance) {
    // The press is picked, not the release: it was checked to lie on the picture.
    if (const auto cell = CellAt(from); cell && picked_) picked_(cell->x(), cell->y());
    return;
  }
  // A drag may end outside the picture; the cut keeps the zoom within the ranges shown.
  const QRect box = QRect(from, to).normalized().intersected(Frame());
  if (box.width() < 2 || box.height() < 2 || !zoomed_) return;
  const QRect frame = Frame();
  // right() and bottom() are the last pixels inside the box, so 1 is added to reach its outer
  // edges: a box over the whole frame gives back the full ranges. ω0 falls as y grows, so its low
  // bound comes from the bottom.
  zoomed_({ThetaAt(box.left()), ThetaAt(box.right() + 1), OmegaAt(box.bottom() + 1),
           OmegaAt(box.top()), (settings_.ThetaHigh - settings_.ThetaLow) / frame.width(),
           (settings_.OmegaHigh - settings_.OmegaLow) / frame.height()});
}

void TBasinView::leaveEvent(QEvent*) {
  if (hovered_) hovered_(-1, -1);
}

}  // namespace swaylab
