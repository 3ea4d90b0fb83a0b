#include "ProgramFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <cmath>
#include <cstdlib>

namespace swaylab {

void LoadProgramFonts() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (const char* file : {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"}) {
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + QString::fromLatin1(file);
    if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

namespace {

/// Cell height of the bitmap strikes of "MS Sans Serif" for a character height.
int CellHeight(int characterHeight) { return characterHeight + (characterHeight + 4) / 7; }

/// The pixel heights of the bitmap strikes of "MS Sans Serif".
constexpr int kBitmapStrikes[] = {13, 16, 20};

/// The strike a cell height gets: the nearest one.
int NearestStrike(int cell) {
  int best = kBitmapStrikes[0];
  for (const int strike : kBitmapStrikes)
    if (std::abs(strike - cell) < std::abs(best - cell)) best = strike;
  return best;
}

/// The character height whose cell is the strike.
int CharacterHeightOfStrike(int strike) {
  int height = strike;
  while (height > 1 && CellHeight(height) > strike) --height;
  return height;
}

bool IsStrike(double pixels) {
  for (const int strike : kBitmapStrikes)
    if (std::abs(pixels - strike) < 1e-6) return true;
  return false;
}

}  // namespace

QFont ToQFont(const TFont& font, double devicePixelRatio) {
  // "MS Sans Serif" has bitmap strikes only, which Qt does not embolden: its bold texts take
  // the bold face of "Tahoma", its sibling on the same desktops.
  const bool bitmapFace = font.Family == "MS Sans Serif";
  const bool boldBitmapFace = font.Bold && bitmapFace;
  const int strike = NearestStrike(CellHeight(font.CharacterHeight));
  const bool scaledBitmapFace = bitmapFace && !font.Bold && !IsStrike(strike * devicePixelRatio);
  const bool tahoma = boldBitmapFace || scaledBitmapFace;
  QFont qfont(tahoma ? QStringLiteral("Tahoma") : QString::fromStdString(font.Family));
  qfont.setStyleHint(QFont::SansSerif);
  // Windows sizes a font by its character height, as Qt does a scalable face; the bitmap
  // strikes of "MS Sans Serif" are chosen by their cell, which adds the internal leading.
  // A stand-in for a strike takes that strike's character height, so that the text keeps the
  // size it has where the strike is shown.
  int pixelSize = font.CharacterHeight;
  if (bitmapFace && !tahoma) pixelSize = CellHeight(font.CharacterHeight);
  if (scaledBitmapFace) pixelSize = CharacterHeightOfStrike(strike);
  qfont.setPixelSize(pixelSize);
  qfont.setBold(font.Bold);
  // An outline face standing in on a scaled screen is smoothed like the rest of the desktop.
  qfont.setStyleStrategy(scaledBitmapFace ? QFont::PreferDefault : QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

}  // namespace swaylab
