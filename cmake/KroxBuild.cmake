# Shared compile settings for every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(krox_options INTERFACE)
target_compile_options(krox_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  # GCC 12 at -O3 (Release) reports overlapping copies inside std::string that cannot
  # happen (a known false positive of -Wrestrict with inlined string code).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-restrict>
  $<$<BOOL:${KROX_WERROR}>:-Werror>)
target_compile_definitions(krox_options INTERFACE
  $<$<BOOL:${KROX_CHECKS}>:KROX_CHECKS=1>)

if(KROX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Tests that run long loops take a smaller share of them under the sanitizers.
  add_compile_definitions(KROX_SANITIZE=1)
endif()

# krox_sources(<var> <dir>): every .cpp below <dir>, re-globbed when files are added.
function(krox_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${var} ${found} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/UnityGroups.cmake)
