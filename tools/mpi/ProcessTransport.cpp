/*
 * Frames texts over the byte transport and reduces the arguments to a number that processes can
 * compare.
 */
#include "ProcessTransport.h"

namespace swaylab {

bool SendText(TProcessTransport& transport, const std::string& text, std::stop_token interrupt) {
  const std::uint64_t size = text.size();
  // The size travels as eight bytes in this machine's own byte order: "abc" sends 8 bytes, then 3.
  return transport.SendBytes(&size, sizeof size, interrupt) &&
         transport.SendBytes(text.data(), text.size(), interrupt);
}

std::optional<std::string> ReceiveText(TProcessTransport& transport, int from,
                                       std::stop_token interrupt) {
  std::uint64_t size = 0;
  // A cut in either transfer gives nothing, so a caller does not see a partial text.
  if (!transport.ReceiveBytes(&size, sizeof size, from, interrupt)) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!transport.ReceiveBytes(text.data(), text.size(), from, interrupt)) return std::nullopt;
  return text;
}

std::uint64_t ArgumentsHash(int argc, const char* const* argv) {
  std::string joined;
  // Skips argv[0], so a differing program path does not count. The closing zero keeps "ab" "c"
  // apart from "a" "bc".
  for (int i = 1; i < argc; ++i) joined.append(argv[i]).push_back('\0');
  // FNV-1a: plain, and the same in every process whatever its library.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : joined) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string ProcessName(int rank, int size) {
  return "process " + std::to_string(rank) + " of " + std::to_string(size);
}

}  // namespace swaylab
