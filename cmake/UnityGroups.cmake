# krox_unity_groups(<target> <files per group>): compiles the target's sources in unity
# groups, several files to one compilation unit, so that the headers they share are
# parsed and their templates instantiated once per group instead of once per file.
#
# A group holds files of one area (the first two folders below the target's folder, as
# midp/javax or defaultpkg/ui), which share most of their headers. An area of n files is
# split into the least power of two of groups that keeps them at most <files per group>,
# and a file's group is a hash of its name modulo that count: as an area grows, its
# groups only split, so adding a file never puts two files that were apart into one
# unit (only the new file meets new neighbours). Files marked SKIP_UNITY_BUILD_INCLUSION
# compile on their own.
#
# Names local to a file (an anonymous namespace, a static function, a using-directive)
# are shared with the other files of its group: give them names of their own.
function(krox_unity_groups target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${base}" "${source}")
    string(REGEX MATCH "^[^/]+/([^/]+/)?" area "${relative}")
    string(REGEX REPLACE "/$" "" area "${area}")
    if(area STREQUAL "")
      set(area top)
    endif()
    string(MAKE_C_IDENTIFIER "${area}" key)
    set(area_of_${source} ${key})
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    set(key ${area_of_${source}})
    set(groups 1)
    math(EXPR capacity "${size}")
    while(capacity LESS count_${key})
      math(EXPR groups "${groups} * 2")
      math(EXPR capacity "${groups} * ${size}")
    endwhile()
    string(MD5 hash "${name}")
    string(SUBSTRING "${hash}" 0 6 hash)
    math(EXPR group "0x${hash} % ${groups}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${key}-${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
