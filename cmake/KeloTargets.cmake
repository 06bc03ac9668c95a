# Helpers shared by every layer's CMakeLists.

# kelo_warnings(target): our warning set, errors in our own code.
function(kelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(KELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kelo_precompiled_headers(target [TEST]): the shared precompiled headers (cmake/pch/),
# compiled once per target with its own flags and definitions; TEST adds the test framework.
# kelo_library and kelo_test call it, so a new layer has them. Only where KELO_PCH is on (see
# the top CMakeLists: by default under clang).
function(kelo_precompiled_headers target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT KELO_PCH)
    return()
  endif()
  if(ARG_TEST)
    set(headers ${PROJECT_SOURCE_DIR}/cmake/pch/test.h)
  else()
    set(headers ${PROJECT_SOURCE_DIR}/cmake/pch/library.h)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without the headers' times in it, a precompiled header that ccache restores in a fresh
    # clone is still valid there.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# kelo_library(name SOURCES ... LINKS ...): a static library of one layer, its headers
# reachable as "layer/header.h" from src/.
function(kelo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  kelo_warnings(${name})
  kelo_precompiled_headers(${name})
endfunction()

# kelo_test(name SOURCES ... LINKS ...): one test executable of a layer, registered with CTest.
function(kelo_test name)
  if(NOT KELO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  kelo_warnings(${name})
  kelo_precompiled_headers(${name} TEST)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KELO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# kelo_long_run(name COMMAND cmd... FULL args... SHORT args... [LABELS ...] [TIMEOUT s]
#               [SHORT_TIMEOUT s]): a run sized by its arguments (a soak, a
# scripted session, a monkey). The suite runs it as `name` in its full form, or in its short
# form (`cmd SHORT`, same checks on less work) when KELO_SHORT_RUNS is on, as in the sanitizer
# build. The full form then stays registered as `name_long`, run only on request:
#   ctest --preset asan -C long -L long
# Both carry LABELS, the full form also "long"; KELO_LONG_RUN_TESTS names the tests registered,
# for further properties (an environment, say).
function(kelo_long_run name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHORT_TIMEOUT" "COMMAND;FULL;SHORT;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)
  endif()
  if(NOT ARG_SHORT_TIMEOUT)
    set(ARG_SHORT_TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(KELO_SHORT_RUNS)
    add_test(NAME ${name} COMMAND ${ARG_COMMAND} ${ARG_SHORT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_SHORT_TIMEOUT})
    add_test(NAME ${name}_long COMMAND ${ARG_COMMAND} ${ARG_FULL} CONFIGURATIONS long)
    set_tests_properties(${name}_long PROPERTIES LABELS "${ARG_LABELS};long" TIMEOUT ${ARG_TIMEOUT})
    set(tests ${name} ${name}_long)
  else()
    add_test(NAME ${name} COMMAND ${ARG_COMMAND} ${ARG_FULL})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    set(tests ${name})
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  # The longest tests of a suite: started first, so that the short ones fill the other cores
  # around them instead of one long run finishing alone at the end (a fresh clone has no
  # timings of earlier runs for CTest to order by).
  set_tests_properties(${name} PROPERTIES COST 10000)
  set(KELO_LONG_RUN_TESTS ${tests} PARENT_SCOPE)
endfunction()
