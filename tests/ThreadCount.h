/// \brief How many threads this process has now, for tests of threads that must end.
#pragma once

#include <dirent.h>

namespace swaylab::test {

inline int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

}  // namespace swaylab::test
