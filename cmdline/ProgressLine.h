/// \brief A tool's progress line on a terminal: one line of standard error, rewritten in place.
#pragma once

#include <cstdio>
#include <string>

namespace swaylab {

/// Shows the progress only when the stream is a terminal; elsewhere it writes nothing, so that
/// redirected errors hold errors only.
class TProgressLine {
 public:
  explicit TProgressLine(std::FILE* stream);
  ~TProgressLine() { Clear(); }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  bool Active() const { return stream_ != nullptr; }
  /// Replaces the line with `text`.
  void Show(const std::string& text);
  /// Removes the line, so that an error or the shell's prompt starts on a clean line.
  void Clear();

 private:
  std::FILE* stream_;
  bool shown_ = false;
};

}  // namespace swaylab
