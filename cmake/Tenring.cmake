# Shared build helpers.

# Warnings for the project's own code.
function(tenring_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A library of the project: sources are globbed so that adding a file needs no
# edit here. Headers are included from the repository root ("platform/core/x.hpp").
function(tenring_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tenring_warnings(${name})
endfunction()

# A GoogleTest program; each test case becomes a CTest test.
function(tenring_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TENRING_ASSET_DIR="${TENRING_ASSET_DIR}"
                                             TENRING_GENERATED_ASSET_DIR="${TENRING_GENERATED_ASSET_DIR}")
  tenring_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# A Google Benchmark program.
function(tenring_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE TENRING_ASSET_DIR="${TENRING_ASSET_DIR}"
                                             TENRING_GENERATED_ASSET_DIR="${TENRING_GENERATED_ASSET_DIR}")
  tenring_warnings(${name})
endfunction()

# Adds each game layer folder that has a CMakeLists.txt of its own.
macro(tenring_add_layers)
  foreach(layer ${ARGN})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${layer}/CMakeLists.txt)
      add_subdirectory(${layer})
    endif()
  endforeach()
endmacro()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
macro(tenring_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
