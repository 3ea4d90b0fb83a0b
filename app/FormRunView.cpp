/*
 * Turns a run's callbacks into drawing and readouts. Points go straight into the picture and rows
 * into the store, while the widgets wait: the changed area and the newest readout values gather
 * until a progress call finds the interval over and shows them in one go. The run calls back on
 * the window's own thread, so handling events during that flush is what lets the window paint
 * before the run ends.
 */
#include "FormRunView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

#include "FieldTips.h"
#include "Form1.h"
#include "FormRun.h"
#include "PlotSurface.h"
#include "Readouts.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

constexpr qint64 kShowIntervalMs = 16;

}  // namespace

TFormRunView::TFormRunView(const TRunDisplay& display, TSectionRowStore& rows)
    : display_(display), rows_(rows), picture_(display.Plot.Canvas()) {
  sinceShown_.start();
}

std::string TFormFields::ParameterText(TParameterField field) const {
  return form_.ParameterEdit(field)->text().toStdString();
}

TRunEnding TFormRunView::Advance(TPendulumRun& run, std::stop_token stop) {
  const TRunParameters& params = run.Parameters();
  pixelSize_ = params.PixelSize;
  // A continued run already has steps, so no axes are laid over its earlier points before it goes
  // on.
  if (run.StepsMade() == 0) DrawAxes(params.VerticalScale);
  display_.Progress.setRange(0, 100);
  const TRunEnding end = run.Advance(*this, stop);
  if (end == TRunEnding::Completed) DrawAxes(params.VerticalScale);
  return end;
}

TOdeRunEnd TFormRunView::RunEquation(TFormRun& run, std::stop_token stop) {
  const TRunParameters& params = run.Parameters();
  pixelSize_ = params.PixelSize;
  DrawAxes(params.VerticalScale);
  display_.Progress.setRange(0, 100);
  TOdeRunEnd end = run.RunEquation(*this, std::move(stop));
  if (end.Ending == TRunEnding::Completed) DrawAxes(params.VerticalScale);
  return end;
}

void TFormRunView::DrawAxes(double verticalScale) {
  dirty_ = display_.Plot.Shown().rect();  // axes and labels may fall anywhere
  picture_.DrawAxes(verticalScale);
}

void TFormRunView::OnProgress(int percent) {
  display_.Progress.setValue(percent);
  if (sinceShown_.elapsed() >= kShowIntervalMs) ShowPending();
}

void TFormRunView::PlotPoint(std::int32_t pixelX, std::int32_t pixelY) {
  picture_.PlotPoint(pixelX, pixelY, pixelSize_);
  // Sums are made in 64 bits, since pixel plus size could overflow 32; the clamped corners then
  // fit an int. QRect includes both corners: size 2 at x = 100 covers 98 to 102, five pixels.
  const std::int64_t size = pixelSize_ < 0 ? 0 : pixelSize_;
  const QRect square(QPoint(static_cast<int>(std::max<std::int64_t>(pixelX - size, -1)),
                            static_cast<int>(std::max<std::int64_t>(pixelY - size, -1))),
                     QPoint(static_cast<int>(std::min<std::int64_t>(pixelX + size, 1 << 20)),
                            static_cast<int>(std::min<std::int64_t>(pixelY + size, 1 << 20))));
  dirty_ = dirty_.united(square);
}

void TFormRunView::OnSectionStep(const TSectionStep& step) {
  PlotPoint(step.PixelX, step.PixelY);
  rows_.Add(step);
  // The readouts show the newest section step; texts are made when they are shown.
  readoutValues_ = {step.SectionTime, step.Omega, step.Theta, step.ThetaPlot};
  readoutsPending_ = true;
}

void TFormRunView::ShowPending() {
  if (readoutsPending_) {
    for (int i = 0; i < 3; ++i) {
      display_.Readouts[i]->setText(QString::fromStdString(ReadoutText(readoutValues_[i])));
      // Five characters hide most of a value: the tooltip holds all of it, and its meaning.
      std::string tip = FloatToStr(readoutValues_[i]);
      if (i == 2) tip += "\nin the plot, reduced to one turn: " + FloatToStr(readoutValues_[3]);
      display_.Readouts[i]->setToolTip(
          QString::fromStdString(tip + "\n" + std::string(ReadoutTip(i))));
    }
    readoutsPending_ = false;
  }
  if (!dirty_.isEmpty()) display_.PlotWidget.update(dirty_);
  dirty_ = QRect();
  // update() only schedules a paint; handling events here carries it out while the run still holds
  // the thread. The timer restarts afterwards, so time spent painting does not count towards the
  // next interval.
  QCoreApplication::processEvents();
  sinceShown_.restart();
}

// Needed because the last rows may have come after the last timed show.
void TFormRunView::Finish() { ShowPending(); }

}  // namespace swaylab
