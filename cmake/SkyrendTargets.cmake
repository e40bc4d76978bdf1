# Build-wide flags and the helpers that every subsystem, test suite and app uses.

add_compile_options(-Wall -Wextra)
# In a unity batch every file but the batch's own is an include, and gcc warns of a type of a file's anonymous
# namespace used in a class it takes for a header's.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()
if(SKYREND_WERROR)
  add_compile_options(-Werror)
endif()
# The simulation must compute bit-identical single-precision results on server and client.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(SKYREND_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Sanitized binaries carry a check record per site; as position-independent executables each needs a
  # dynamic relocation, which nearly doubles every test binary on disk. They link as fixed-address ones.
  add_link_options(-no-pie)
endif()

# lld links a sanitized test binary in seconds where the default linker takes about a minute.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld SKYREND_HAVE_LLD)
if(SKYREND_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug builds compress their debug sections (objects and binaries); the sanitizers' reports still
# name files and lines.
add_compile_options($<$<CONFIG:Debug>:-gz>)
add_link_options($<$<CONFIG:Debug>:-gz>)

# Shared libraries (SKYREND_SHARED_LIBS): every project library that a folder declares STATIC is made shared,
# the subsystems and the helper libraries alike, so no library's objects (and its globals) end up in two
# shared libraries at once. The benchmarks' support stays static: it replaces the global allocator, which only
# the executable may do. The build tree's binaries find the libraries through their build RPATH.
if(SKYREND_SHARED_LIBS)
  function(add_library name)
    if(ARGC GREATER 1 AND ARGV1 STREQUAL "STATIC" AND name MATCHES "^skyrend_"
       AND NOT name STREQUAL "skyrend_bench_support")
      list(REMOVE_AT ARGN 0)
      _add_library(${name} SHARED ${ARGN})
    else()
      _add_library(${ARGV})
    endif()
  endfunction()
endif()

# Thin archives: a static library lists its objects instead of copying them.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

find_package(Threads REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/SkyrendTestSuites.cmake)

# skyrend_add_subsystem(<target> [AREAS a b ...] [SOURCES s1 s2 ...] [DEPS t1 t2 ...])
# One library per subsystem (static, or shared with SKYREND_SHARED_LIBS); each area folder adds its sources
# with target_sources, a folder without areas names them in SOURCES. A shared subsystem links with no
# undefined symbol, so a use of a library it does not link (one above it) fails to link.
function(skyrend_add_subsystem target)
  cmake_parse_arguments(ARG "" "" "AREAS;SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  # The generated folder holds BuildPaths.h (the tree's folders by path) and the localisation catalogue.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads)
  if(SKYREND_SHARED_LIBS)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  foreach(area IN LISTS ARG_AREAS)
    add_subdirectory(${area})
  endforeach()
  _skyrend_ensure_sources(${target})
endfunction()

# A subsystem or suite whose areas have no sources yet still has to generate.
function(_skyrend_ensure_sources target)
  get_target_property(srcs ${target} SOURCES)
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    target_sources(${target} PRIVATE ${stub})
  endif()
endfunction()

# skyrend_add_test_suite(<target> [AREAS a b ...] [SOURCES s1 s2 ...] DEPS lib ...)
# One GoogleTest executable per subsystem; each area folder adds its test sources, a folder without areas
# names them in SOURCES.
function(skyrend_add_test_suite target)
  cmake_parse_arguments(ARG "" "" "AREAS;SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/LsanSuppressions.cpp ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} skyrend_test_support GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/generated)
  foreach(area IN LISTS ARG_AREAS)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
      add_subdirectory(${area})
    endif()
  endforeach()
  _skyrend_ensure_sources(${target})
  skyrend_register_test_suites(${target} ENVIRONMENT "SKYREND_CONTENT_DIR=${SKYREND_CONTENT_DIR}")
endfunction()
