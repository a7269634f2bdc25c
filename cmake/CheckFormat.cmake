# cmake -DROOT=<source dir> [-DCLANG_FORMAT=<program>] -P CheckFormat.cmake
# Fails when a C++ file of the sources is not formatted as the repository's .clang-format
# says, naming each such file (clang-format -i <file> formats it).
set(folders platform midp defaultpkg shell tools tests bench fuzz)
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT clang-format)
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found (scripts/deps installs it)")
endif()

set(patterns "")
foreach(folder ${folders})
  list(APPEND patterns "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${patterns})
list(SORT files)

# One run over every file; each place it would change is reported as
# "<file>:<line>:<column>: error: code should be clang-formatted".
execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run -Werror --style=file ${files}
  WORKING_DIRECTORY "${ROOT}"
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE report)
if(status EQUAL 0)
  return()
endif()

string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted" places "${report}")
set(unformatted "")
foreach(place ${places})
  string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning): .*" "" file "${place}")
  list(APPEND unformatted "${file}")
endforeach()
list(REMOVE_DUPLICATES unformatted)
list(LENGTH unformatted count)
if(count EQUAL 0)
  message(FATAL_ERROR "clang-format failed:\n${report}")
endif()
list(JOIN unformatted "\n  " listing)
message(FATAL_ERROR "${count} file(s) not formatted as .clang-format says "
  "(clang-format -i <file> formats one):\n  ${listing}")
