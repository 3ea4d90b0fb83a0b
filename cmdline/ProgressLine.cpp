/*
 * Rewrites one terminal line in place with a carriage return and an erase-to-end sequence; Show
 * and Clear do nothing when the stream is null or no terminal.
 */
#include "ProgressLine.h"

#include <unistd.h>

namespace swaylab {

TProgressLine::TProgressLine(std::FILE* stream)
    : stream_(stream != nullptr && isatty(fileno(stream)) ? stream : nullptr) {}

void TProgressLine::Show(const std::string& text) {
  if (stream_ == nullptr) return;
  std::fprintf(stream_, "\r\033[K%s", text.c_str());
  std::fflush(stream_);
  shown_ = true;
}

void TProgressLine::Clear() {
  if (stream_ == nullptr || !shown_) return;
  std::fprintf(stream_, "\r\033[K");
  std::fflush(stream_);
  shown_ = false;
}

}  // namespace swaylab
