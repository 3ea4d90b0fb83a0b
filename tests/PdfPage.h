/// \brief What a test reads of a PDF that the program wrote: its page's size.
#pragma once

#include <QSizeF>
#include <cstdio>
#include <optional>
#include <string>

namespace swaylab::test {

/// The page's size in points of a one-page PDF, from its /MediaBox; none when the bytes are no
/// PDF.
inline std::optional<QSizeF> PdfPageSize(const std::string& pdf) {
  if (pdf.rfind("%PDF-", 0) != 0) return std::nullopt;
  const std::size_t box = pdf.find("/MediaBox [");
  double left = 0, bottom = 0, right = 0, top = 0;
  if (box == std::string::npos || std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf]",
                                              &left, &bottom, &right, &top) != 4)
    return std::nullopt;
  return QSizeF(right - left, top - bottom);
}

/// Whether a PDF holds a picture's pixels in a lossy encoding (JPEG), which would blur them.
inline bool HasLossyImage(const std::string& pdf) {
  return pdf.find("/DCTDecode") != std::string::npos;
}

}  // namespace swaylab::test
