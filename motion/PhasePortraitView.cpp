/*
 * Draws a pendulum's motion in a plane of angle against angular velocity and turns a left click
 * there into a state for a callback. TPhaseFrame is the one mapping between plane and pixels,
 * built afresh from the view's size and scale, so painting, repaint regions and clicks agree. Show
 * takes the track and asks Qt to repaint the places that changed; paintEvent then copies the
 * cached picture and draws the trails over it. base_ and dotsDrawn_ belong together: the count
 * says how many section points that image holds. The track is borrowed and must stay alive until
 * Show is given another.
 */
#include "PhasePortraitView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "MotionColors.h"
#include "MotionTrack.h"

namespace swaylab {
namespace {

namespace colors = motion_colors;

/// Room for the tick labels left of and below the plane.
constexpr double kLeftMargin = 30, kBottomMargin = 18, kTopMargin = 6, kRightMargin = 8;
/// The trail fades in this many steps of age.
constexpr int kTrailShades = 12;
/// The boxes of a trail's repaint, beyond which the whole view is repainted.
constexpr std::size_t kMostTrailBoxes = 256;

/// A line one device pixel wide: antialiased, it is drawn many times faster than a wider one,
/// which keeps a frame cheap.
QPen ThinPen(const QColor& colour) {
  QPen pen(colour, 1);
  pen.setCosmetic(true);
  return pen;
}

}  // namespace

// The sign of the scale is dropped, and a scale that is not finite counts as 1, just as 0 does.
// The half range shrinks as the scale grows: 309 / 97.104 is about 3.18 rad/s at scale 1 and about
// 1.59 at scale 2.
TPhaseFrame::TPhaseFrame(const QRectF& area, double verticalScale) : area_(area) {
  const double scale =
      verticalScale == 0 || !std::isfinite(verticalScale) ? 1.0 : std::fabs(verticalScale);
  omegaHalfRange_ =
      (kOriginY - kPlotFrame.Top) / (static_cast<double>(kPixelsPerRadianPerSecond) * scale);
}

// Pixels grow downwards, so omega is subtracted. In a view 480 wide the plane runs from x = 30 to
// 472 with its centre at 251, and an angle of pi lands near 469.6. Values beyond the half ranges
// are not clamped; painters rely on their clip rectangle.
QPointF TPhaseFrame::ToPoint(double theta, double omega) const {
  return {area_.center().x() + theta / kThetaHalfRange * area_.width() / 2,
          area_.center().y() - omega / omegaHalfRange_ * area_.height() / 2};
}

// Inverse of ToPoint across. It divides by the plane's width, so the plane must not be empty; the
// mouse handler makes sure by testing contains first.
double TPhaseFrame::ThetaAt(double x) const {
  return (x - area_.center().x()) / (area_.width() / 2) * kThetaHalfRange;
}

double TPhaseFrame::OmegaAt(double y) const {
  return (area_.center().y() - y) / (area_.height() / 2) * omegaHalfRange_;
}

TPhasePortraitView::TPhasePortraitView(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background under this attribute, so each paint must cover its whole
  // region; the cached picture, as large as the view, does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  setToolTip(QStringLiteral(
      "Phase portrait: the angle reduced to one turn across, the angular velocity up.\n"
      "The blue trail fades over the last drive periods; black dots are the section points, "
      "as the main window draws them.\nClick to restart the motion from that angle and "
      "angular velocity."));
}

TPhaseFrame TPhasePortraitView::Frame() const {
  return TPhaseFrame(QRectF(kLeftMargin, kTopMargin, width() - kLeftMargin - kRightMargin,
                            height() - kTopMargin - kBottomMargin),
                     verticalScale_);
}

void TPhasePortraitView::Show(const TMotionTrack* track, double verticalScale,
                              double trailSeconds) {
  // The cached points were placed with the old scale or come from the old track, so neither can be
  // kept. A track restarted in the same object is not noticed here; that is what Reset is for.
  if (track != track_ || verticalScale != verticalScale_) base_ = QImage();
  track_ = track;
  verticalScale_ = verticalScale;
  trailSeconds_ = trailSeconds;
  if (!isVisible()) return;
  const TPhaseFrame frame = Frame();
  // TrailRegion reads track_ and trailSeconds_, so it has to come after they are set.
  const QRegion trail = TrailRegion(frame);
  if (base_.isNull())
    update();
  else
    update(trail + shownTrail_ + NewDotsRegion(frame));
  // Kept for the next call, which must also repaint where the trail was, or the parts that have
  // aged out would stay on the screen.
  shownTrail_ = trail;
}

// Follows both pendulums' trails and covers them with many small boxes, since one box around a
// looping trail would take in most of the plane.
QRegion TPhasePortraitView::TrailRegion(const TPhaseFrame& frame) const {
  if (track_ == nullptr || track_->Samples().Size() == 0) return {};
  const TSampleRing& samples = track_->Samples();
  const double newest = samples.Newest().Time;
  std::size_t first = samples.Size();
  while (first > 0 && samples[first - 1].Time >= newest - trailSeconds_) --first;
  // The lines join every stride-th sample (PaintTrail): a box takes the stride's samples
  // before it too, so that each line lies in one box.
  const std::size_t count = samples.Size() - first;
  // The same thinning as in PaintTrail, and it must stay so: 10000 samples over a plane 442 pixels
  // wide give a stride of 22.
  const std::size_t stride = std::max<std::size_t>(1, count / std::max(1.0, frame.Area().width()));
  // At least twice the stride, because a new box begins with up to a stride of old samples. With a
  // stride of 22 a box holds 44, which leaves room for 22 new ones.
  const std::size_t stretch = std::max<std::size_t>(32, 2 * stride);
  // The disc's radius of 4.5 and half its 1.5 outline already reach 5.25 pixels from the newest
  // point.
  constexpr double kReach = 7;  // the newest state's disc, the pens and their antialiasing
  std::vector<QRect> boxes;
  const auto add = [&](double TMotionSample::*theta, double TMotionSample::*omega) {
    // A right edge below the left one marks an empty box; close returns to that state, and closing
    // an empty box adds nothing.
    double left = 0, right = -1, top = 0, bottom = 0;
    std::size_t inBox = 0;
    const auto close = [&] {
      if (right >= left)
        boxes.push_back(QRectF(left - kReach, top - kReach, right - left + 2 * kReach,
                               bottom - top + 2 * kReach)
                            .toAlignedRect());
      right = left - 1;
      inBox = 0;
    };
    const auto include = [&](const TMotionSample& sample) {
      const QPointF p = frame.ToPoint(sample.*theta, sample.*omega);
      if (right < left) {
        left = right = p.x();
        top = bottom = p.y();
      } else {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
      }
      ++inBox;
    };
    for (std::size_t i = first; i < samples.Size(); ++i) {
      const TMotionSample& sample = samples[i];
      // A value that is not finite would spoil the box's edges. A second pendulum without finite
      // values thus gets no boxes at all.
      if (!std::isfinite(sample.*theta) || !std::isfinite(sample.*omega)) {
        close();
        continue;
      }
      // The angle's reduction breaks the line: a box on each side.
      if (i > first && std::fabs(sample.*theta - samples[i - 1].*theta) > std::numbers::pi) close();
      if (inBox >= stretch) {
        close();
        // Takes the last stride of samples again, so that the line reaching sample i from the box
        // before is covered. A sample right before a jump of the angle is left out, as no line
        // crosses there.
        for (std::size_t j = i - std::min(stride, i - first); j < i; ++j)
          if (std::fabs(samples[j + 1].*theta - samples[j].*theta) <= std::numbers::pi)
            include(samples[j]);
      }
      include(sample);
    }
    close();
  };
  add(&TMotionSample::ThetaPlot, &TMotionSample::Omega);
  add(&TMotionSample::NeighbourThetaPlot, &TMotionSample::NeighbourOmega);
  // A trail that spins around the angle breaks into a box per turn; a region's union costs the
  // boxes it holds each time, so past a few hundred the whole view is cheaper to repaint.
  if (boxes.size() > kMostTrailBoxes) return QRegion(rect());
  QRegion region;
  for (const QRect& box : boxes) region += box;
  return region;
}

QRegion TPhasePortraitView::NewDotsRegion(const TPhaseFrame& frame) const {
  QRegion region;
  if (track_ == nullptr) return region;
  const auto& dots = track_->Dots();
  // The first test also guards the second: the sizes are unsigned, and the difference would wrap
  // round if fewer points exist than were drawn. Both cases fall back to the whole view.
  if (dotsDrawn_ > dots.size() || dots.size() - dotsDrawn_ > 256) return QRegion(rect());
  // Only UpdateBase moves dotsDrawn_ on, so points gathered over several calls of Show stay in the
  // region until a paint has put them into the image.
  for (std::size_t i = dotsDrawn_; i < dots.size(); ++i) {
    const QPointF p = frame.ToPoint(dots[i].ThetaPlot, dots[i].Omega);
    region += QRectF(p.x() - 3, p.y() - 3, 6, 6).toAlignedRect();
  }
  return region;
}

// Needed when the same track starts again, since the count alone can mislead: with 5 points drawn
// and 8 in the new run, only the last 3 would be added, over the old picture.
void TPhasePortraitView::Reset() {
  base_ = QImage();
  update();
}

// The null image also makes the next Show repaint the whole view instead of single places.
void TPhasePortraitView::resizeEvent(QResizeEvent*) { base_ = QImage(); }

void TPhasePortraitView::UpdateBase(const TPhaseFrame& frame) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // A null image differs in size and so is made here too. The ratio can change without the size,
  // as when the window moves to another screen.
  if (base_.size() != pixels || base_.devicePixelRatio() != ratio) {
    // Opaque, as the window's own surface, so that its text is drawn as there.
    base_ = QImage(pixels, QImage::Format_RGB32);
    // Set before the painter is opened, so that it draws in the view's own coordinates, which are
    // those of the frame.
    base_.setDevicePixelRatio(ratio);
    QPainter painter(&base_);
    painter.setFont(font());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(frame.Area(), colors::kPortraitGround);
    PaintAxes(painter, frame);
    dotsDrawn_ = 0;
  }
  if (track_ == nullptr) return;
  const auto& dots = track_->Dots();
  if (dotsDrawn_ > dots.size()) {  // a new run with fewer points: the old ones go
    // Dropping the image makes the second call build a new one and set dotsDrawn_ to 0, so it
    // passes this test and draws the new run's points.
    base_ = QImage();
    UpdateBase(frame);
    return;
  }
  if (dotsDrawn_ == dots.size()) return;
  QPainter painter(&base_);
  // Points beyond the half ranges must not be painted over the tick labels.
  painter.setClipRect(frame.Area());
  const double half = std::max(1.0, 1.0 / ratio);  // a square of at least 2 device pixels
  for (; dotsDrawn_ < dots.size(); ++dotsDrawn_) {
    const QPointF point = frame.ToPoint(dots[dotsDrawn_].ThetaPlot, dots[dotsDrawn_].Omega);
    painter.fillRect(QRectF(point.x() - half, point.y() - half, 2 * half, 2 * half),
                     colors::kSectionPoint);
  }
}

void TPhasePortraitView::PaintAxes(QPainter& painter, const TPhaseFrame& frame) const {
  const QRectF& area = frame.Area();
  painter.setPen(QPen(colors::kPortraitAxes, 1));
  const QPointF origin = frame.ToPoint(0, 0);
  painter.drawLine(QPointF(area.left(), origin.y()), QPointF(area.right(), origin.y()));
  painter.drawLine(QPointF(origin.x(), area.top()), QPointF(origin.x(), area.bottom()));
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics(painter.font());
  // Whole radians up to 3 fit, as the plane ends at about 3.18 on either side.
  for (int k = -3; k <= 3; ++k) {
    const QPointF x = frame.ToPoint(k, 0);
    painter.drawLine(QPointF(x.x(), area.bottom()), QPointF(x.x(), area.bottom() + 3));
    painter.drawText(QRectF(x.x() - 15, area.bottom() + 3, 30, kBottomMargin - 3),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
  }
  // Whole angular velocities, fewer when the scale packs them densely.
  const double half = frame.OmegaHalfRange();
  // A power of ten, never below 1. At scale 0.1 the half range is about 31.8, half of that is
  // 15.9, and the step becomes 10, with ticks from -30 to 30.
  const double step = std::max(1.0, std::pow(10.0, std::floor(std::log10(half / 2))));
  for (double w = -std::floor(half / step) * step; w <= half; w += step) {
    const QPointF y = frame.ToPoint(0, w);
    painter.drawLine(QPointF(area.left() - 3, y.y()), QPointF(area.left(), y.y()));
    painter.drawText(QRectF(0, y.y() - metrics.height() / 2.0, kLeftMargin - 5, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(w));
  }
  painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("θ (rad)"));
  painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("ω (rad/s)"));
}

// Needs a track, which paintEvent checks. The trail is cut into shades by sample count, and each
// shade is drawn as its own line because a polyline has one colour.
void TPhasePortraitView::PaintTrail(QPainter& painter, const TPhaseFrame& frame) const {
  const TSampleRing& samples = track_->Samples();
  if (samples.Size() < 2) return;
  const double newest = samples.Newest().Time;
  // The samples of the trail, thinned to about two per pixel of the plane's width.
  std::size_t first = samples.Size();
  while (first > 0 && samples[first - 1].Time >= newest - trailSeconds_) --first;
  const std::size_t count = samples.Size() - first;
  // About one point per pixel across: more cannot be seen, and each costs drawing time.
  const std::size_t stride = std::max<std::size_t>(1, count / std::max(1.0, frame.Area().width()));
  for (int shade = 0; shade < kTrailShades; ++shade) {
    // Older shades first, fainter; each shade's line joins the next.
    const std::size_t begin = first + count * shade / kTrailShades;
    // The end is a sample index that is drawn too, and the next shade begins on it. With 1200
    // samples from index 0 the shades run 0 to 100, 100 to 200 and lastly 1100 to 1199, cut back
    // to the newest sample.
    const std::size_t end =
        std::min(samples.Size() - 1, first + count * (shade + 1) / kTrailShades);
    // With fewer samples than shades some shades have no length.
    if (end <= begin) continue;
    QColor colour = colors::kTrail;
    // Runs from about 0.27 for the oldest shade to 1 for the newest.
    colour.setAlphaF(static_cast<float>(0.2 + 0.8 * (shade + 1) / kTrailShades));
    painter.setPen(ThinPen(colour));
    QPolygonF line;
    double previousTheta = 0;
    const auto add = [&](const TMotionSample& sample) {
      // A jump across the plane is the angle's reduction, not a motion: the line breaks there.
      if (!line.isEmpty() && std::fabs(sample.ThetaPlot - previousTheta) > std::numbers::pi) {
        painter.drawPolyline(line);
        line.clear();
      }
      line << frame.ToPoint(sample.ThetaPlot, sample.Omega);
      previousTheta = sample.ThetaPlot;
    };
    for (std::size_t i = begin; i < end; i += stride) add(samples[i]);
    // The stride may step over the end, so it is added by itself; otherwise gaps would open
    // between shades and before the newest state.
    add(samples[end]);
    painter.drawPolyline(line);
  }
  const TMotionSample& now = samples.Newest();
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(colors::kTrail);
  painter.drawEllipse(frame.ToPoint(now.ThetaPlot, now.Omega), 4.5, 4.5);
}

void TPhasePortraitView::PaintNeighbourTrail(QPainter& painter, const TPhaseFrame& frame) const {
  const TSampleRing& samples = track_->Samples();
  if (samples.Size() < 2 || !std::isfinite(samples.Newest().NeighbourOmega)) return;
  const double newest = samples.Newest().Time;
  std::size_t first = samples.Size();
  // Stops at the first sample without a finite neighbour, so a second pendulum that appeared
  // partway through has a trail only from there on.
  while (first > 0 && samples[first - 1].Time >= newest - trailSeconds_ &&
         std::isfinite(samples[first - 1].NeighbourOmega))
    --first;
  const std::size_t count = samples.Size() - first;
  const std::size_t stride = std::max<std::size_t>(1, count / std::max(1.0, frame.Area().width()));
  painter.setPen(ThinPen(colors::kNeighbour));
  QPolygonF line;
  double previousTheta = 0;
  const auto add = [&](const TMotionSample& sample) {
    if (!line.isEmpty() &&
        std::fabs(sample.NeighbourThetaPlot - previousTheta) > std::numbers::pi) {
      painter.drawPolyline(line);
      line.clear();
    }
    line << frame.ToPoint(sample.NeighbourThetaPlot, sample.NeighbourOmega);
    previousTheta = sample.NeighbourThetaPlot;
  };
  // Leaves out the newest sample, which is added once after the loop whatever the stride.
  for (std::size_t i = first; i + 1 < samples.Size(); i += stride) add(samples[i]);
  add(samples.Newest());
  painter.drawPolyline(line);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors::kNeighbour);
  painter.drawEllipse(
      frame.ToPoint(samples.Newest().NeighbourThetaPlot, samples.Newest().NeighbourOmega), 4, 4);
}

void TPhasePortraitView::paintEvent(QPaintEvent*) {
  const TPhaseFrame frame = Frame();
  // Comes before the image is copied, so that points taken since the last paint are already in it.
  UpdateBase(frame);
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), base_);
  if (track_ == nullptr) return;
  painter.setClipRect(frame.Area());
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn first, so that the main pendulum's trail and disc lie on top.
  PaintNeighbourTrail(painter, frame);
  PaintTrail(painter, frame);
}

void TPhasePortraitView::mousePressEvent(QMouseEvent* event) {
  const TPhaseFrame frame = Frame();
  const QPointF point = event->position();
  // Clicks in the margins are ignored, and so are clicks while no callback is set. The callback
  // runs before the base class handles the event, so it must not destroy this view.
  if (event->button() == Qt::LeftButton && frame.Area().contains(point) && picked_)
    picked_(frame.ThetaAt(point.x()), frame.OmegaAt(point.y()));
  QWidget::mousePressEvent(event);
}

}  // namespace swaylab
