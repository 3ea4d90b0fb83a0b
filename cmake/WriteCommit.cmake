# cmake -DSOURCE_DIR=<sources> -DOUTPUT=<file.cpp> -P WriteCommit.cmake
# Writes OUTPUT, the definition of swaylab::ProgramCommit(): the commit checked out in
# SOURCE_DIR, or "unknown" when SOURCE_DIR is not the top of a git checkout (a source package
# or a tarball, even one unpacked inside another repository). OUTPUT is rewritten only when its
# text changes, so that a build after a commit compiles this one file and links again.
set(commit "unknown")
find_program(SWAYLAB_GIT git)
if(SWAYLAB_GIT)
  execute_process(
    COMMAND "${SWAYLAB_GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel HEAD
    OUTPUT_VARIABLE answer RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" lines "${answer}")
    list(LENGTH lines count)
    if(count EQUAL 2)
      list(GET lines 0 top)
      list(GET lines 1 head)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${SOURCE_DIR}" source)
      if(top STREQUAL source AND head MATCHES "^[0-9a-f]+$")
        string(LENGTH "${head}" length)
        if(length EQUAL 40)
          set(commit "${head}")
        endif()
      endif()
    endif()
  endif()
endif()
set(text "// Written by cmake/WriteCommit.cmake at build time.
#include \"runtime/ProgramVersion.h\"

const char* swaylab::ProgramCommit() { return \"${commit}\"; }
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
