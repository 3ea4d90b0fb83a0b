/*
 * Holds the window's design as constant tables: rows for the parameter fields, readouts and
 * buttons, and complete labels with box, text and font. The rows carry only what differs within a
 * kind of control, while shared measures such as kFieldLeft and kButtonTop are constants in the
 * header. Captions of the parameter fields are taken from FieldInfo rather than written again
 * here. A caption is tied to its control by position alone, so moving a row means moving its label
 * too.
 */
#include "WindowDesign.h"

#include <string>

namespace swaylab {
namespace {

TFont Caption(TColor color) { return {"MS Sans Serif", 11, true, color}; }
TFont Explanation() { return {"MS Sans Serif", 11, false, cl3DLight}; }

}  // namespace

// The string is static because the returned view only points into it; a local one would be gone
// before the caller could read the text.
std::string_view WindowCaption() {
  static const std::string caption =
      "Swaylab" + std::string(87, ' ') + "ver_1_2a - Poincare section";
  return caption;
}

TFont ReadoutFont() { return {"MS Sans Serif", 11, true, clWindowText}; }
TFont ButtonFont() { return {"MS Sans Serif", 15, false, clWindowText}; }

// The last number is the tab order, which differs from the order on screen: DriveFrequency has 0
// though it is third from the top. The numbers are shared with the readouts and buttons below, so
// a new one must be unused in all three tables. A row left out still compiles and leaves an empty
// row at the end.
const std::array<TParameterRow, kParameterFieldCount> kParameterRows = {{
    {"Edit3", TParameterField::ThetaStart, 24, 2},
    {"Edit7", TParameterField::OmegaStart, 56, 12},
    {"Edit1", TParameterField::DriveFrequency, 88, 0},
    {"Edit2", TParameterField::SectionPosition, 120, 1},
    {"Edit4", TParameterField::QualityFactor, 152, 3},
    {"Edit10", TParameterField::ForceAmplitude, 184, 6},
    {"Edit6", TParameterField::TotalSteps, 216, 10},
    {"Edit8", TParameterField::SkippedSteps, 248, 13},
    {"Edit9", TParameterField::VerticalScale, 304, 15},
    {"Edit5", TParameterField::PixelSize, 328, 14},
}};

const std::array<TReadoutRow, 3> kReadoutRows = {{
    {"MaskEdit1", 550, 16},
    {"MaskEdit3", 574, 8},
    {"MaskEdit2", 600, 7},
}};

// With kButtonWidth of 65 the buttons stand 7 pixels apart: 776 + 65 = 841, and the next starts at
// 848. A wider button needs new left edges.
const std::array<TButtonDesign, 3> kButtons = {{
    {"Button3", 776, "Run", 4},
    {"Button5", 848, "Clear", 9},
    {"Button4", 920, "Exit", 5},
}};

// Field captions start at 858, 9 pixels right of the fields' edge at 776 + 73 = 849, and 2 or 3
// pixels below the field's top. Label23 and Label1 overlap, as 688 + 13 = 701 reaches past 696;
// the line break that opens Label1's text moves its words down a line, clear of Label23.
const std::array<TDesignLabel, 20> kDesignLabels = {{
    {"Label9", {858, 26, 126, 13}, FieldInfo(TParameterField::ThetaStart).Label, Caption(clYellow)},
    {"Label3", {858, 58, 134, 13}, FieldInfo(TParameterField::OmegaStart).Label, Caption(clYellow)},
    {"Label2",
     {858, 91, 90, 13},
     FieldInfo(TParameterField::DriveFrequency).Label,
     Caption(clYellow)},
    {"Label7",
     {858, 122, 156, 13},
     FieldInfo(TParameterField::SectionPosition).Label,
     Caption(clSilver)},
    {"Label10",
     {858, 154, 147, 13},
     FieldInfo(TParameterField::QualityFactor).Label,
     Caption(clYellow)},
    {"Label17",
     {858, 186, 88, 13},
     FieldInfo(TParameterField::ForceAmplitude).Label,
     Caption(clYellow)},
    {"Label25",
     {858, 219, 120, 13},
     FieldInfo(TParameterField::TotalSteps).Label,
     Caption(clYellow)},
    {"Label4",
     {858, 250, 145, 13},
     FieldInfo(TParameterField::SkippedSteps).Label,
     Caption(clYellow)},
    {"Label22",
     {858, 306, 103, 13},
     FieldInfo(TParameterField::VerticalScale).Label,
     Caption(clYellow)},
    {"Label19", {858, 330, 87, 13}, FieldInfo(TParameterField::PixelSize).Label, Caption(clYellow)},
    {"Label21",
     {779, 448, 240, 13},
     "The Poincare section (PS) is realized at a given",
     Explanation()},
    {"Label5", {779, 464, 240, 13}, "position of the external driving force period", Explanation()},
    {"Label12", {779, 480, 240, 13}, "determined by the value of the", Explanation()},
    {"Label13", {779, 496, 240, 13}, "position within T parameter: <0, 6.28>.", Explanation()},
    {"Label15", {858, 556, 160, 13}, "actual time at PS (steps*h)", Caption(clYellow)},
    {"Label11", {858, 580, 160, 13}, "actual theta at PS", Caption(clYellow)},
    {"Label14", {858, 600, 160, 13}, "actual omega at PS", Caption(clYellow)},
    {"Label16",
     {112, 5, 578, 16},
     "2-D phase space of the dumped - externally driven pendulum: omega vs. theta - the Poincare "
     "section",
     {"Tahoma", 13, false, clMoneyGreen}},
    {"Label23",
     {8, 688, 496, 13},
     "Swaylab: the Poincare section of a damped pendulum driven by a periodic force.",
     {"MS Sans Serif", 11, false, clGray},
     true},
    {"Label1",
     {8, 696, 640, 25},
     "\nSimulation in extended precision with a fixed step of 0.0001 s; free for study and "
     "teaching.",
     {"MS Sans Serif", 11, false, clGray},
     true},
}};

// Silver on maroon: a contrast of 6.0 to 1, above the 4.5 that body text needs. The box is as
// high as the line of the face standing in where "MS Sans Serif" is not installed (ascent 12
// and descent 3 pixels), so that no descender is cut.
const TDesignLabel kHintLabel = {
    "HintLabel",
    {8, 724, 640, 16},
    "Click the plot to start from that point \u00b7 right-click for presets and saving \u00b7 Esc "
    "stops a run",
    {"MS Sans Serif", 11, false, clSilver},
    true};

}  // namespace swaylab
