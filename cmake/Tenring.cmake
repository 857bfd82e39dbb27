# Shared build helpers.

# Warnings for the project's own code.
function(tenring_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A library of the project: sources are globbed so that adding a file needs no
# edit here. Headers are included by their path from the repository root
# ("platform/core/x.hpp"); which of them a target sees is settled by
# tenring_stage_headers.
function(tenring_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tenring_warnings(${name})
endfunction()

# A library of headers only, whose home is the current folder: its headers
# are seen by the targets that link it.
function(tenring_header_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  file(RELATIVE_PATH home ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY TENRING_HOMES ${home})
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

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
macro(tenring_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# Adds each folder of TENRING_LAYERS that has a CMakeLists.txt.
macro(tenring_add_layers)
  foreach(layer ${TENRING_LAYERS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${layer}/CMakeLists.txt)
      add_subdirectory(${layer})
    endif()
  endforeach()
endmacro()

# The project's own targets: those of the current source folder and, below
# it, of every folder added with add_subdirectory.
function(_tenring_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    _tenring_collect_targets(${child} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_tenring_json_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(_tenring_json_list out)
  set(items)
  foreach(item ${ARGN})
    _tenring_json_string("${item}" quoted)
    list(APPEND items ${quoted})
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Call once, at the end of the top-level CMakeLists.txt. A target's home
# folders are the folders of its sources. Each target compiles against a
# folder of its own in the build tree (include/<target>/) that holds links
# to the headers of its home folders and nothing else; a library passes that
# folder on to the targets that link it. So a header is found only by the
# code of its own target and of the targets that link it, and an include
# that reaches elsewhere fails to build. The target graph (homes, direct
# links, the layer order) is written to layers.json in the build folder,
# which scripts/check_layers.py reads.
function(tenring_stage_headers)
  set(stage_root ${PROJECT_BINARY_DIR}/include)
  file(REMOVE_RECURSE ${stage_root})
  _tenring_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(entries)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources)
    endif()
    get_target_property(homes ${target} TENRING_HOMES)
    if(NOT homes)
      set(homes)
    endif()
    set(own_sources)
    foreach(source ${sources})
      if(source MATCHES "^\\$<" OR NOT source)
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      cmake_path(GET source PARENT_PATH home)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${home} NORMALIZE inside)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${home} NORMALIZE generated)
      if(inside AND NOT generated)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${home})
        list(APPEND homes ${relative})
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND own_sources ${relative})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES homes)
    list(SORT homes)

    if(homes)
      set(stage ${stage_root}/${target})
      foreach(home ${homes})
        file(MAKE_DIRECTORY ${stage}/${home})
        file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${home}/*.hpp ${PROJECT_SOURCE_DIR}/${home}/*.h)
        foreach(header ${headers})
          cmake_path(GET header FILENAME name)
          file(CREATE_LINK ${header} ${stage}/${home}/${name} SYMBOLIC)
        endforeach()
      endforeach()
      if(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${stage})
      elseif(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${stage})
      else()
        target_include_directories(${target} PUBLIC ${stage})
      endif()
    endif()

    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links)
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    _tenring_json_string("${target}" name_json)
    _tenring_json_string("${type}" type_json)
    _tenring_json_string("${folder}" folder_json)
    _tenring_json_list(homes_json ${homes})
    _tenring_json_list(links_json ${links})
    _tenring_json_list(sources_json ${own_sources})
    list(APPEND entries
         "    ${name_json}: {\"type\": ${type_json}, \"folder\": ${folder_json}, \"homes\": ${homes_json},\n      \"links\": ${links_json},\n      \"sources\": ${sources_json}}")
  endforeach()

  _tenring_json_list(layers_json ${TENRING_LAYERS})
  _tenring_json_string("${PROJECT_SOURCE_DIR}" root_json)
  list(JOIN entries ",\n" entries_json)
  file(WRITE ${PROJECT_BINARY_DIR}/layers.json
       "{\n  \"root\": ${root_json},\n  \"layers\": ${layers_json},\n  \"targets\": {\n${entries_json}\n  }\n}\n")
endfunction()
