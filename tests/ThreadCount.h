/// \brief How many threads this process has now, for tests of threads that must end.
#pragma once

#include <dirent.h>

#include <fstream>
#include <string>

namespace swaylab::test {

inline int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

/// How many of them this program started itself: those that bear the process's own name.
/// std::thread names none; the threads that Qt and GLib start when they need them (D-Bus,
/// an event loop, a pool) carry names of their own, and may come at any moment of a test.
inline int OwnThreadCount() {
  const auto nameOf = [](const std::string& path) {
    std::ifstream file(path);
    std::string name;
    std::getline(file, name);
    return name;
  };
  const std::string own = nameOf("/proc/self/comm");
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.')
        count += nameOf(std::string("/proc/self/task/") + entry->d_name + "/comm") == own;
    closedir(tasks);
  }
  return count;
}

}  // namespace swaylab::test
