# Writes the commit the build is made from into a header, at build time:
#   cmake -DSOURCE_DIR=DIR -DOUT=FILE -P commit_stamp.cmake
# From a git checkout: the first 12 hex digits of HEAD, with "-dirty" when tracked files differ from it.
# From a `git archive` tarball: the hash git wrote into cmake/commit.txt. Otherwise "unknown".
# The header is only rewritten when its text changes, so an unchanged commit recompiles nothing.
cmake_minimum_required(VERSION 3.22)

set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE top RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A tarball unpacked inside some other checkout must not take that checkout's commit.
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
      WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE head RESULT_VARIABLE failed
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND head MATCHES "^[0-9a-f]+$")
      string(SUBSTRING "${head}" 0 12 commit)
      # Reads the index without writing it, so a build never holds git's lock.
      execute_process(COMMAND ${GIT_EXECUTABLE} diff --quiet HEAD --
        WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE dirty ERROR_QUIET)
      if(dirty)
        string(APPEND commit "-dirty")
      endif()
    endif()
  endif()
endif()
if(commit STREQUAL "unknown" AND EXISTS ${SOURCE_DIR}/cmake/commit.txt)
  file(READ ${SOURCE_DIR}/cmake/commit.txt archived)
  string(STRIP "${archived}" archived)
  if(archived MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")
    string(SUBSTRING "${archived}" 0 12 commit)
  endif()
endif()

set(text "// Written by cmake/commit_stamp.cmake at build time.\n#define CUBI_BUILD_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
