# Helpers shared by every layer's CMakeLists.

# kelo_warnings(target): our warning set, errors in our own code.
function(kelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(KELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "KELO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
