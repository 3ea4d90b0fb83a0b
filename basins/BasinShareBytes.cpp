/*
 * Packs a share of a basin into a flat string of native bytes and rebuilds it on the other side.
 * The writer and the reader go through the same fields in the same order, with each array preceded
 * by its length, so a change to one needs the same change to the other. Reading trusts no length
 * before comparing it with the bytes left, and gives nothing on a mismatch.
 */
#include "BasinShareBytes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace swaylab {
namespace {

class TWriter {
 public:
  template <typename T>
  void Put(const T& value) {
    // Copying raw bytes is valid only for trivially copyable types; a vector, say, would send its
    // pointers instead of its elements.
    static_assert(std::is_trivially_copyable_v<T>);
    Put(&value, sizeof value);
  }
  void Put(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class TReader {
 public:
  // Keeps a reference, so the string must outlive the reader.
  explicit TReader(const std::string& bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Get(&value, sizeof value);
  }
  bool Get(void* data, std::size_t size) {
    // Since at_ never passes the end, the subtraction cannot wrap, while at_ + size could for a
    // huge size. A refused read leaves the position where it was.
    if (bytes_.size() - at_ < size) return false;
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

constexpr std::uint32_t kShareMark = 0x53425753;  // "SWBS"

}  // namespace

std::string BasinShareBytes(const TBasinShare& share) {
  TWriter out;
  out.Put(kShareMark);
  out.Put(static_cast<std::uint64_t>(share.Found.size()));
  out.Put(share.Found.data(), share.Found.size() * sizeof(std::int16_t));
  out.Put(static_cast<std::uint64_t>(share.Attractors.size()));
  for (const auto& entry : share.Attractors) {
    // Period is sent as 32 bits and read back through a local of the same width, whatever the
    // field's own type.
    out.Put(static_cast<std::int32_t>(entry.Orbit.Period));
    out.Put(entry.Orbit.Turns);
    out.Put(entry.FirstStart);
    out.Put(static_cast<std::uint64_t>(entry.Orbit.Points.size()));
    out.Put(entry.Orbit.Points.data(), entry.Orbit.Points.size() * sizeof(TSectionPoint));
  }
  out.Put(share.Periods);
  out.Put(static_cast<std::uint8_t>(share.Complete));
  return out.Take();
}

std::optional<TBasinShare> BasinShareFromBytes(const std::string& bytes) {
  static_assert(std::is_trivially_copyable_v<TSectionPoint>);
  TReader in(bytes);
  TBasinShare share;
  std::uint32_t mark = 0;
  std::uint64_t size = 0;
  // The length is checked before the resize, so a damaged one cannot ask for a vast allocation.
  // Dividing the bytes left avoids the overflow that multiplying the length could cause: 100 bytes
  // left allow at most 50 labels.
  if (!in.Get(mark) || mark != kShareMark || !in.Get(size) ||
      size > in.Left() / sizeof(std::int16_t))
    return std::nullopt;
  share.Found.resize(static_cast<std::size_t>(size));
  // From here on, size holds the number of attractors, no longer that of labels.
  if (!in.Get(share.Found.data(), share.Found.size() * sizeof(std::int16_t)) || !in.Get(size))
    return std::nullopt;
  // The count needs no bound beforehand: each entry uses up bytes, so one that is too large ends
  // in a failed read.
  for (std::uint64_t a = 0; a < size; ++a) {
    TAttractorCatalogue::TEntry entry;
    std::int32_t period = 0;
    std::uint64_t points = 0;
    if (!in.Get(period) || !in.Get(entry.Orbit.Turns) || !in.Get(entry.FirstStart) ||
        !in.Get(points) || points > in.Left() / sizeof(TSectionPoint))
      return std::nullopt;
    entry.Orbit.Period = period;
    entry.Orbit.Points.resize(static_cast<std::size_t>(points));
    if (!in.Get(entry.Orbit.Points.data(), entry.Orbit.Points.size() * sizeof(TSectionPoint)))
      return std::nullopt;
    share.Attractors.push_back(std::move(entry));
  }
  std::uint8_t complete = 0;
  // Bytes left over mean a different layout, so they are refused like missing ones.
  if (!in.Get(share.Periods) || !in.Get(complete) || !in.AtEnd()) return std::nullopt;
  share.Complete = complete != 0;
  // Each label must be kUnresolved or an index into Attractors, so that later lookups stay in
  // range: with 3 attractors, 0 to 2 pass and 3 is refused. The test waits until here because the
  // labels come before the attractor count.
  for (const std::int16_t found : share.Found)
    if (found != kUnresolved && (found < 0 || static_cast<std::uint64_t>(found) >= size))
      return std::nullopt;
  return share;
}

}  // namespace swaylab
