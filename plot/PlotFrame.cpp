#include "PlotFrame.h"

namespace swaylab {

void PaintPlotFrame(TCanvas& canvas) {
  const TRect& f = kPlotFrame;
  canvas.SetBrushColor(clYellow);
  canvas.FillRect(f);
  canvas.SetPenColor(clBlack);
  // The outline runs along the outermost pixels: left to right - 1, top to bottom - 1.
  canvas.MoveTo(f.Left, f.Top);
  canvas.LineTo(f.Right - 1, f.Top);
  canvas.LineTo(f.Right - 1, f.Bottom - 1);
  canvas.LineTo(f.Left, f.Bottom - 1);
  canvas.LineTo(f.Left, f.Top);
}

void PaintPlotGround(TCanvas& canvas, const TRect& area) {
  canvas.SetBrushColor(clMaroon);
  canvas.FillRect(area);
  PaintPlotFrame(canvas);
}

}  // namespace swaylab
