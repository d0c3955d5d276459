# Every program and library of the tests reads GoogleTest, the JSON library and the standard
# headers first. They are compiled once into one precompiled header that all of them reuse (with
# clang, the templates these headers instantiate as well): a sanitizer build by clang++ compiles
# the tests a third faster, an optimised one by g++ a tenth. A target with compile options of its
# own keeps compiling these headers itself, since a precompiled header needs the same options.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without it.

set(tundrel_test_pch_headers <gtest/gtest.h> <nlohmann/json.hpp> <filesystem> <fstream> <functional>
    <memory> <optional> <string> <vector>)

# Gathers the targets of `dir` and of the folders below it into `out`.
function(tundrel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    tundrel_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Sets `out` to whether `target` compiles with SDL's flags: SDL's own definitions change what the
# system headers declare, so those targets need a header compiled with them.
function(tundrel_sees_sdl target out)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(pending ${libraries})
  set(seen)
  while(pending)
    list(POP_FRONT pending library)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(library STREQUAL "PkgConfig::SDL2")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${library} AND NOT library IN_LIST seen)
      list(APPEND seen ${library})
      get_target_property(below ${library} INTERFACE_LINK_LIBRARIES)
      if(below)
        list(APPEND pending ${below})
      endif()
    endif()
  endwhile()
endfunction()

function(tundrel_share_test_precompiled_header)
  set(source ${PROJECT_SOURCE_DIR}/cmake/test_precompiled_header.cpp)
  add_library(tundrel_test_pch OBJECT ${source})
  target_link_libraries(tundrel_test_pch PRIVATE GTest::gtest nlohmann_json::nlohmann_json)
  add_library(tundrel_test_pch_sdl OBJECT ${source})
  target_link_libraries(tundrel_test_pch_sdl PRIVATE GTest::gtest nlohmann_json::nlohmann_json PkgConfig::SDL2)
  foreach(pch tundrel_test_pch tundrel_test_pch_sdl)
    target_precompile_headers(${pch} PRIVATE ${tundrel_test_pch_headers})
  endforeach()
  get_property(common_options DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  tundrel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(type MATCHES "EXECUTABLE|STATIC_LIBRARY" AND "${libraries}" MATCHES "GTest::" AND "${options}" STREQUAL "${common_options}")
      tundrel_sees_sdl(${target} sdl)
      if(sdl)
        target_precompile_headers(${target} REUSE_FROM tundrel_test_pch_sdl)
      else()
        target_precompile_headers(${target} REUSE_FROM tundrel_test_pch)
      endif()
    endif()
  endforeach()
endfunction()
