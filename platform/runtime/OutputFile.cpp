/*
 * Writes a file so that its old content stays in place until the new one is complete: Open makes a
 * temporary file beside the target, Write fills it and Commit renames it over the target.
 * Something that exists but is no regular file, such as a device or a pipe, is written directly. A
 * failure after opening keeps its message and discards the temporary file, as does destruction
 * before Commit. Two helpers compare a path with an open descriptor and check text for UTF-8.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace swaylab {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Fail(int error) {
  error_ = std::strerror(error);
  Discard();
  return false;
}

// Can be called in any state: the cleared members make a second call do nothing.
void TOutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool TOutputFile::Open() {
  Discard();
  error_.clear();
  struct stat info;
  const bool exists = stat(path_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd_ >= 0 || Fail(errno);
  }
  target_ = path_;
  mode_t mode = NewFileMode();
  if (exists) {
    // Replace the file a link points to, not the link.
    char resolved[PATH_MAX];
    if (realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
    mode = info.st_mode & 07777;
  }
  // The temporary file shares the target's folder because rename cannot cross file systems:
  // "out/run.png" gets "out/.run.png.XXXXXX", whose last six characters mkostemp replaces in the
  // string itself.
  std::string pattern = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail(errno);
  temporary_ = pattern;
  // mkostemp creates the file for its owner alone; the mode chosen above has to be set explicitly.
  if (fchmod(fd_, mode) != 0) return Fail(errno);
  return true;
}

bool TOutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    // write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool TOutputFile::Commit() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  // Forgotten before closing, so that Discard does not close the same number again if close fails.
  fd_ = -1;
  if (close(fd) != 0) return Fail(errno);
  if (!temporary_.empty()) {
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
    temporary_.clear();
  }
  return true;
}

// Device and inode together identify a file, so links and other spellings of the path match too; a
// path that cannot be examined gives false.
bool IsSameFile(const std::string& path, int fd) {
  struct stat byPath, byDescriptor;
  return stat(path.c_str(), &byPath) == 0 && fstat(fd, &byDescriptor) == 0 &&
         byPath.st_dev == byDescriptor.st_dev && byPath.st_ino == byDescriptor.st_ino;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length;
    std::uint32_t code;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2, code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3, code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4, code = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C3 A9 decodes to 0xE9, at least 0x80, and passes; C0 AF
    // decodes to 0x2F and is refused as overlong.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

}  // namespace swaylab
