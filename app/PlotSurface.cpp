#include "PlotSurface.h"

#include <QPainter>
#include <algorithm>

#include "DesignToQt.h"
#include "MainFrame.h"
#include "PaintLabel.h"
#include "platform/canvas/ProgramFonts.h"
#include "platform/canvas/RecordedPicture.h"
#include "plot/PlotFrame.h"
#include "plot/TeeCanvas.h"

namespace swaylab {
namespace {

/// The window's drawing always covers at least the design's extent.
constexpr QSize kMinimumSize(1024, std::max(768, kDesignExtentHeight));

/// The design label that belongs to the plot: its title above the frame.
const TDesignLabel& PlotTitleLabel() {
  for (const auto& label : kDesignLabels)
    if (label.Name == "Label16") return label;
  return kDesignLabels.front();
}

}  // namespace

TPlotSurface::TPlotSurface() : runStrokes_(kPlotPictureWidth, kPlotPictureHeight) {
  Cover(kMinimumSize);
  picture_ = QImage(kPlotPictureWidth, kPlotPictureHeight, QImage::Format_RGB32);
  pictureCanvas_ = std::make_unique<TImageCanvas>(picture_);
  pictureDrawing_ = std::make_unique<TTeeCanvas>(*pictureCanvas_, runStrokes_);
  drawing_ = std::make_unique<TTeeCanvas>(*shownCanvas_, *pictureDrawing_);
  PaintPictureGround();
}

TPlotSurface::~TPlotSurface() = default;

TCanvas& TPlotSurface::Canvas() { return *drawing_; }

void TPlotSurface::Cover(const QSize& size) {
  const QSize needed = size.expandedTo(shown_.size()).expandedTo(kMinimumSize);
  if (needed == shown_.size()) return;
  QImage larger(needed, QImage::Format_RGB32);
  larger.fill(ToQColor(kWindowColor));
  if (shown_.isNull()) {
    shown_ = larger;
    shownCanvas_ = std::make_unique<TImageCanvas>(shown_);
    PaintShownGround(shown_.rect());
    return;
  }
  {
    QPainter painter(&larger);
    painter.drawImage(0, 0, shown_);
  }
  // The canvas draws into shown_ by reference and a run may hold it while the window grows:
  // the image is replaced in place and the canvas, with its pen and brush, stays the same.
  shown_ = larger;
}

void TPlotSurface::Clear() {
  PaintShownGround(shown_.rect());
  PaintPictureGround();
  runStrokes_.Clear();
}

TPictureDrawing TPlotSurface::Drawing() const {
  // The ground as PaintPictureGround draws it, the canvas left as it leaves it.
  return RecordedDrawing(
      picture_, runStrokes_, [](TCanvas& canvas, QPainter& painter, double devicePixelRatio) {
        PaintPlotGround(canvas, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
        PaintLabel(painter, PlotTitleLabel(), ToQFont(PlotTitleLabel().Font, devicePixelRatio));
        canvas.SetFont(WindowFont());
      });
}

void TPlotSurface::PaintShownGround(const QRect& area) {
  shownCanvas_->SetBrushColor(kWindowColor);
  shownCanvas_->FillRect(Rect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
  PaintPlotFrame(*shownCanvas_);
  QPainter painter(&shown_);
  for (const auto& label : kDesignLabels) PaintLabel(painter, label, ToQFont(label.Font));
  shownCanvas_->SetFont(WindowFont());
}

void TPlotSurface::PaintPictureGround() {
  PaintPlotGround(*pictureCanvas_, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
  QPainter painter(&picture_);
  PaintLabel(painter, PlotTitleLabel(), ToQFont(PlotTitleLabel().Font));
  pictureCanvas_->SetFont(WindowFont());
}

}  // namespace swaylab
