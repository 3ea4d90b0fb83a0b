/// \brief Writing a whole file without losing what the path named before.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace swaylab {

/// A file written in one go. A regular file, or a path that does not exist yet, is written to a
/// temporary file in the same folder, flushed to the disk and renamed over the target only once
/// it is complete, so a failed write leaves the old file as it was; the new file keeps the old
/// one's permissions, and its owner and group as far as the process may give them. A link is
/// followed and kept, and a dangling link creates the file it names. A file that may be
/// written in a folder that may not is written in place instead: emptied at the first bytes,
/// so a failure after that leaves it cut short. Anything else the path names (a pipe, a device,
/// a terminal) is written directly and stays what it is. Every failure is told with the
/// system's own reason.
class TOutputFile {
 public:
  explicit TOutputFile(std::string path) : path_(std::move(path)) {}
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  /// Prepares the write (creates the temporary file, or opens the special file), so that a
  /// path that cannot be written is known before the work that fills it.
  bool Open();
  bool IsOpen() const { return fd_ >= 0; }
  /// Writes the next bytes.
  bool Write(std::string_view bytes);
  /// Finishes the file: for a regular file, puts it in place of the target.
  bool Commit();
  /// Writes all the bytes and finishes the file.
  bool Commit(std::string_view bytes) { return Write(bytes) && Commit(); }
  /// Why the last step failed, as the system says it ("No space left on device").
  const std::string& Error() const { return error_; }

 private:
  bool Fail(int error);
  void Discard();
  bool OpenInPlace();
  bool EmptyInPlace();

  std::string path_;
  std::string target_;     // where the finished file goes (a link's target)
  std::string temporary_;  // empty when written directly
  bool inPlace_ = false;   // a regular file written directly, in a folder that may not be written
  bool emptied_ = false;   // in place: the old bytes are gone
  int fd_ = -1;
  std::string error_;
};

/// Opens `path`, lets `write` fill it (returning its own error text, or "" when it wrote
/// everything) and commits it. The error of the first step that failed, "" when the file is
/// in place; a failed file leaves nothing behind (see TOutputFile).
std::string WriteOutputFile(const std::string& path,
                            const std::function<std::string(TOutputFile&)>& write);

/// True when `path` names the file that the descriptor `fd` has open (the same device and
/// inode), such as "/dev/stdout" or the file that standard output goes to; never for a
/// character device (/dev/null), which may take both.
bool IsSameFile(const std::string& path, int fd);

/// True when two output paths would write one file, however spelled: once every link is
/// followed (a dangling link names the file it would create) and the folder is resolved, the
/// same folder and name, or one existing file under two names (a hard link). A character device
/// (/dev/null) may take several outputs, so it never counts.
bool IsSameOutputPlace(const std::string& a, const std::string& b);

/// True when the bytes are valid UTF-8, the encoding of file names here.
bool IsValidUtf8(std::string_view text);

}  // namespace swaylab
