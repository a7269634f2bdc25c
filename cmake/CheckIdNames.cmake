# cmake -DROOT=<source dir> -P CheckIdNames.cmake
# Fails when the game's sources give an id of defaultpkg/Ids.h a second, local name:
# a constant, enumerator or macro named TRIGGER_*, COMMAND_* or VIEW_* anywhere in
# defaultpkg/ but Ids.h. Use Trigger::, Command::, View:: and ViewFlag::, or add the
# id to its list in Ids.h.
cmake_policy(SET CMP0057 NEW)
# Names of these prefixes that are not ids.
set(allowed
  VIEW_COMMAND_BYTES # the size of a view's command bytes
)
set(name "(TRIGGER|COMMAND|VIEW)_[A-Z0-9_]*")
# A constant, a macro, an enumerator (alone on its line, or after { or ,).
set(declarations
  "^[ \t]*(static[ \t]+|inline[ \t]+)*(constexpr|const)[ \t][^=;(]*[^A-Za-z0-9_]${name}[ \t]*[={]"
  "^[ \t]*#[ \t]*define[ \t]+${name}"
  "^[ \t]*${name}[ \t]*[=,]"
  "[{,][ \t]*${name}[ \t]*=")
set(failures "")
file(GLOB_RECURSE files "${ROOT}/defaultpkg/*.h" "${ROOT}/defaultpkg/*.cpp")
list(FILTER files EXCLUDE REGEX "/defaultpkg/Ids\\.h$")
foreach(file ${files})
  foreach(declaration ${declarations})
    file(STRINGS "${file}" lines REGEX "${declaration}")
    foreach(line ${lines})
      string(REGEX MATCH "${name}" declared "${line}")
      if(NOT declared IN_LIST allowed)
        file(RELATIVE_PATH relative "${ROOT}" "${file}")
        string(STRIP "${line}" line)
        string(APPEND failures "  ${relative}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "local names for ids of defaultpkg/Ids.h (use its lists, or add the id there):\n${failures}")
endif()
