# cmake -DROOT=<source dir> -P CheckIdNames.cmake
# Fails when a name that has one home is declared a second time elsewhere:
# - an id of defaultpkg/Ids.h given a local name: a constant, enumerator or macro named
#   TRIGGER_*, COMMAND_* or VIEW_* anywhere in defaultpkg/ but Ids.h. Use Trigger::,
#   Command::, View:: and ViewFlag::, or add the id to its list in Ids.h.
# - a name of the match's vocabulary (defaultpkg/match/MatchVocabulary.h: its constants,
#   its functions and its namespaces) declared again in defaultpkg/, shell/ or the tests
#   of the game and the shell.
#   Use the vocabulary's, or add the fact to it.
# The vocabulary's names are read from the header beside this script, so a planted tree
# (ROOT) needs only the files to check.
cmake_policy(SET CMP0057 NEW)
set(failures "")

# A constant, a macro, an enumerator (alone on its line, or after { or ,) named by the
# regular expression `name`; a function declared or defined when `functions` is set.
function(declarations name out)
  set(${out}
    "^[ \t]*(static[ \t]+|inline[ \t]+)*(constexpr|const)[ \t][^=;(]*[^A-Za-z0-9_]${name}[ \t]*({|=([^=]|$))"
    "^[ \t]*#[ \t]*define[ \t]+${name}"
    "^[ \t]*${name}[ \t]*(,|=([^=]|$))"
    "[{,][ \t]*${name}[ \t]*=([^=]|$)"
    PARENT_SCOPE)
endfunction()

# Appends "  <file>: <line>" to failures for each line of `files` that matches one of the
# `patterns` and declares a name (the regex `name`) not in `allowed`.
function(refuse files name allowed patterns)
  foreach(file ${files})
    foreach(pattern ${patterns})
      file(STRINGS "${file}" lines REGEX "${pattern}")
      foreach(line ${lines})
        string(REGEX MATCH "${pattern}" declaration "${line}")
        string(REGEX MATCHALL "${name}" declared "${declaration}")
        list(GET declared -1 declared)
        if(NOT declared IN_LIST allowed)
          file(RELATIVE_PATH relative "${ROOT}" "${file}")
          string(STRIP "${line}" line)
          string(APPEND failures "  ${relative}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The ids of Ids.h.
set(ids_allowed
  VIEW_COMMAND_BYTES # the size of a view's command bytes
)
set(id_name "(TRIGGER|COMMAND|VIEW)_[A-Z0-9_]*")
declarations("${id_name}" id_declarations)
file(GLOB_RECURSE game_files "${ROOT}/defaultpkg/*.h" "${ROOT}/defaultpkg/*.cpp")
list(FILTER game_files EXCLUDE REGEX "/defaultpkg/Ids\\.h$")
refuse("${game_files}" "${id_name}" "${ids_allowed}" "${id_declarations}")
if(failures)
  set(id_failures "local names for ids of defaultpkg/Ids.h (use its lists, or add the id there):\n${failures}")
  set(failures "")
endif()

# The match's vocabulary.
get_filename_component(vocabulary "${CMAKE_CURRENT_LIST_DIR}/../defaultpkg/match/MatchVocabulary.h" ABSOLUTE)
file(STRINGS "${vocabulary}" constant_lines REGEX "^inline constexpr [^=(]+ [A-Z][A-Z0-9_]* =")
file(STRINGS "${vocabulary}" function_lines REGEX "^constexpr [a-z:0-9_]+ [a-z][A-Za-z0-9]*\\(")
file(STRINGS "${vocabulary}" namespace_lines REGEX "^namespace [A-Z][A-Za-z]* {")
set(constants "")
foreach(line ${constant_lines})
  string(REGEX REPLACE "^.* ([A-Z][A-Z0-9_]*) =.*$" "\\1" constant "${line}")
  list(APPEND constants ${constant})
endforeach()
set(functions "")
foreach(line ${function_lines})
  string(REGEX REPLACE "^constexpr [a-z:0-9_]+ ([a-z][A-Za-z0-9]*)\\(.*$" "\\1" function "${line}")
  list(APPEND functions ${function})
endforeach()
foreach(line ${namespace_lines})
  string(REGEX REPLACE "^namespace ([A-Z][A-Za-z]*) {.*$" "\\1" namespace "${line}")
  list(APPEND constants ${namespace})
endforeach()
if(NOT constants OR NOT functions)
  message(FATAL_ERROR "no names read from ${vocabulary}")
endif()
list(JOIN constants "|" constant_names)
list(JOIN functions "|" function_names)
set(constant_name "(${constant_names})")
set(function_name "(${function_names})")
declarations("${constant_name}" constant_declarations)
# Also a namespace or an enum of one of the names.
list(APPEND constant_declarations "^[ \t]*(namespace|enum|enum[ \t]+class)[ \t]+${constant_name}[ \t]*[:{]")
# A function: a return type, the name and its parameters, at the start of a line.
set(types "bool|int|long|double|float|auto|void|std::u?int(8|16|32|64)_t|u?int(8|16|32|64)_t|std::size_t")
set(function_declarations
  "^[ \t]*(static[ \t]+|inline[ \t]+|constexpr[ \t]+)*(${types})[ \t]+${function_name}[ \t]*\\(")
file(GLOB_RECURSE checked
  "${ROOT}/defaultpkg/*.h" "${ROOT}/defaultpkg/*.cpp"
  "${ROOT}/shell/*.h" "${ROOT}/shell/*.cpp"
  "${ROOT}/tests/defaultpkg/*.h" "${ROOT}/tests/defaultpkg/*.cpp" "${ROOT}/tests/shell/*.h" "${ROOT}/tests/shell/*.cpp"
  "${ROOT}/tests/e2e/*.h" "${ROOT}/tests/e2e/*.cpp" "${ROOT}/tests/support/*.h" "${ROOT}/tests/support/*.cpp")
list(FILTER checked EXCLUDE REGEX "/defaultpkg/match/MatchVocabulary\\.h$")
refuse("${checked}" "${constant_name}" "" "${constant_declarations}")
refuse("${checked}" "${function_name}" "" "${function_declarations}")
if(failures)
  set(vocabulary_failures
    "names of the match's vocabulary declared again (use defaultpkg/match/MatchVocabulary.h):\n${failures}")
endif()

if(id_failures OR vocabulary_failures)
  message(FATAL_ERROR "${id_failures}${vocabulary_failures}")
endif()
