# Test registration: one ctest entry per GoogleTest suite (a large suite in parts of at most
# SKYREND_TEST_PART_SIZE cases), so that one sanitized process runs many cases instead of one process
# starting per case. The entries are read from the executable's own list (--gtest_list_tests) when ctest
# runs and the executable is newer than the last list. A single case still runs on its own with
# `<executable> --gtest_filter=Suite.Case`.
# The suites that open a window (the *_screenshot_tests executables) take seconds to a few minutes a case:
# each of their cases is an entry of its own, costed as 50 headless cases, so that ctest -j runs them side by
# side from the start instead of a suite's cases one after another at the end.
#
# skyrend_register_test_suites(<target> [ENVIRONMENT NAME=value ...] [TIMEOUT seconds])

set(SKYREND_TEST_PART_SIZE 40 CACHE STRING "Most test cases that one ctest entry runs")
set(_skyrend_list_suites_script ${CMAKE_CURRENT_LIST_DIR}/SkyrendListSuites.cmake)

function(skyrend_register_test_suites target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(part_size ${SKYREND_TEST_PART_SIZE})
  set(case_cost 1)
  if(target MATCHES "_screenshot_tests$")
    set(part_size 1)
    set(case_cost 50)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(list_file ${base}_suites.cmake)
  # The environment travels as one bracket argument per entry.
  set(env_args "")
  foreach(entry IN LISTS ARG_ENVIRONMENT)
    string(APPEND env_args " [==[${entry}]==]")
  endforeach()
  string(CONCAT content
    "set(_exe [==[$<TARGET_FILE:${target}>]==])\n"
    "if(NOT EXISTS \"\${_exe}\")\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "else()\n"
    "  if(NOT EXISTS [==[${list_file}]==] OR NOT [==[${list_file}]==] IS_NEWER_THAN \"\${_exe}\"\n"
    "     OR NOT [==[${list_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${_skyrend_list_suites_script}]==])\n"
    "    skyrend_write_suite_tests(${target} \"\${_exe}\" [==[${list_file}]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      ${ARG_TIMEOUT} ${part_size} ${case_cost}${env_args})\n"
    "  endif()\n"
    "  include([==[${list_file}]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# skyrend_add_game_window_test(<target> <source> ... [LIBS lib ...] [TIMEOUT seconds])
# A suite that drives the composed game in a real window: its own executable, since it needs a display
# (scripts/test.sh runs ctest under xvfb-run), on the installed content, with the menus' window support.
# Leak checking is off as for the other window suites.
function(skyrend_add_game_window_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  add_dependencies(${target} generated_content)
  target_link_libraries(${target} PRIVATE skyrend_menus_window_support ${ARG_LIBS} GTest::gtest
    GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/generated)
  skyrend_register_test_suites(${target} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" "SKYREND_CONTENT_DIR=${SKYREND_CONTENT_DIR}")
endfunction()
