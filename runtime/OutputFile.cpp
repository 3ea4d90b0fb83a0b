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
#include <filesystem>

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
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

/// The file that `path` names once every link on it is followed, whether that file exists or
/// not (a dangling link names the file it would create). False, with errno ELOOP, after as
/// many links as the system follows.
bool FollowLinks(std::string path, std::string& file) {
  for (int links = 0; links < 40; ++links) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      file = path;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) == sizeof target) {
      errno = ENAMETOOLONG;
      return false;
    }
    // A relative target is relative to the link's folder.
    const std::string next(target, static_cast<std::size_t>(length));
    path = !next.empty() && next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

/// Gives the new file the old one's owner and group, as far as the process may: anyone may
/// keep their own, root may keep anyone's, and a member may keep a group.
void KeepOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Not allowed: the file then belongs to the process, as any new file would.
  }
}

}  // namespace

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Fail(int error) {
  error_ = std::strerror(error);
  Discard();
  return false;
}

void TOutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool TOutputFile::Open() {
  Discard();
  error_.clear();
  inPlace_ = false;
  emptied_ = false;
  // A link is followed to the file it names, which a dangling link creates.
  if (!FollowLinks(path_, target_)) return Fail(errno);
  struct stat info;
  const bool exists = stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd_ >= 0 || Fail(errno);
  }
  std::string pattern = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    // A file that may be written in a folder that may not: write the file itself.
    if (errno == EACCES && exists) return OpenInPlace();
    return Fail(errno);
  }
  temporary_ = pattern;
  if (exists) KeepOwner(fd_, info);  // before the mode: a new owner clears the set-id bits
  if (fchmod(fd_, exists ? info.st_mode & 07777 : NewFileMode()) != 0) return Fail(errno);
  return true;
}

bool TOutputFile::OpenInPlace() {
  fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return Fail(errno);
  inPlace_ = true;  // emptied at the first bytes, so that the file stays as it was until then
  return true;
}

bool TOutputFile::EmptyInPlace() {
  if (!inPlace_ || emptied_) return true;
  if (ftruncate(fd_, 0) != 0) return Fail(errno);
  emptied_ = true;
  return true;
}

bool TOutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !EmptyInPlace()) return false;
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool TOutputFile::Commit() {
  if (fd_ < 0 || !EmptyInPlace()) return false;
  // The bytes reach the disk before the name points at them: after a crash the path holds the
  // old file or the whole new one.
  if ((inPlace_ || !temporary_.empty()) && fsync(fd_) != 0) return Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail(errno);
  if (!temporary_.empty()) {
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
    temporary_.clear();
  }
  return true;
}

bool IsSameFile(const std::string& path, int fd) {
  struct stat byPath, byDescriptor;
  return stat(path.c_str(), &byPath) == 0 && fstat(fd, &byDescriptor) == 0 &&
         byPath.st_dev == byDescriptor.st_dev && byPath.st_ino == byDescriptor.st_ino &&
         !S_ISCHR(byPath.st_mode);
}

namespace {

/// The absolute place a path writes to: its links followed, its folder resolved (or, where the
/// folder does not exist, made absolute as spelled), and its final name.
std::string OutputPlace(const std::string& path) {
  std::string file;
  if (!FollowLinks(path, file)) file = path;
  const std::string folder = FolderOf(file);
  std::string resolved;
  if (char* real = realpath(folder.c_str(), nullptr)) {
    resolved = real;
    std::free(real);
  } else {
    std::error_code error;
    resolved = std::filesystem::absolute(folder, error).lexically_normal().string();
  }
  return resolved + "/" + NameOf(file);
}

}  // namespace

bool IsSameOutputPlace(const std::string& a, const std::string& b) {
  struct stat first, second;
  const bool firstExists = stat(a.c_str(), &first) == 0;
  const bool secondExists = stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino &&
           !S_ISCHR(first.st_mode);
  return firstExists == secondExists && OutputPlace(a) == OutputPlace(b);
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
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

std::string WriteOutputFile(const std::string& path,
                            const std::function<std::string(TOutputFile&)>& write) {
  TOutputFile file(path);
  if (!file.Open()) return file.Error();
  if (std::string error = write(file); !error.empty()) return error;
  return file.Commit() ? std::string() : file.Error();
}

}  // namespace swaylab
