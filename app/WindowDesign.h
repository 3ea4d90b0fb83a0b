/// \brief The main window's fixed design: every control and label with its position, size,
/// text, colours and tab order, in client pixels at 96 pixels per inch.
#pragma once

#include <array>
#include <string_view>

#include "plot/Canvas.h"
#include "sim/RunParameters.h"

namespace swaylab {

struct TBox {
  int Left, Top, Width, Height;
};

/// "Swaylab", 87 blanks, and the version.
std::string_view WindowCaption();
inline constexpr TBox kWindowDesignBounds = {321, 132, 746, 496};
inline constexpr TColor kWindowColor = clMaroon;

/// A label painted by the window itself (runs draw over it).
struct TDesignLabel {
  std::string_view Name;
  TBox Box;
  std::string_view Caption;  // '\n' starts a new line
  TFont Font;
  bool Transparent = false;
};

struct TParameterRow {
  std::string_view EditName;
  TParameterField Field;
  int Top;
  int TabOrder;
};

struct TReadoutRow {
  std::string_view Name;
  int Top;
  int TabOrder;
};

struct TButtonDesign {
  std::string_view Name;
  int Left;
  std::string_view Caption;
  int TabOrder;
};

inline constexpr int kFieldLeft = 776;
inline constexpr int kFieldWidth = 73;
inline constexpr int kFieldHeight = 21;
inline constexpr int kButtonTop = 632;
inline constexpr int kButtonWidth = 65;
inline constexpr int kButtonHeight = 25;
inline constexpr TBox kProgressBarBox = {13, 648, 756, 9};

/// The ten parameter fields, top to bottom.
extern const std::array<TParameterRow, kParameterFieldCount> kParameterRows;
/// MaskEdit1 (time), MaskEdit3 (angle), MaskEdit2 (angular velocity), top to bottom.
extern const std::array<TReadoutRow, 3> kReadoutRows;
extern const std::array<TButtonDesign, 3> kButtons;
/// Every label: captions of the fields and readouts, explanations, title and credit lines.
extern const std::array<TDesignLabel, 20> kDesignLabels;

/// The hint line below the credit lines: what the mouse and keys do beyond the buttons.
extern const TDesignLabel kHintLabel;

/// The font of the readouts (bold) and of the buttons (15 pixels high).
TFont ReadoutFont();
TFont ButtonFont();

}  // namespace swaylab
