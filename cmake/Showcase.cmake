include(${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

# showcase_library(NAME [COMPONENTS] [DEPS targets...] [EXCLUDE files...])
# One library per folder, made of every .cpp in it; headers are included as "folder/File.h".
# COMPONENTS marks a library whose classes register themselves: the showcase app links it whole.
function(showcase_library name)
  cmake_parse_arguments(ARG "COMPONENTS" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(ARG_COMPONENTS)
    set_property(GLOBAL APPEND PROPERTY SHOWCASE_COMPONENT_LIBS ${name})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Component libraries register their classes from static initialisers, so whatever links them
# must keep every object file: showcase_link_components(TARGET libs...). The archive is loaded
# whole ahead of the objects; where it appears again as another library's dependency, the
# linker finds nothing left to take from it, so component libraries may depend on each other.
function(showcase_link_components target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# The avatar assets are generated in the build (tools/assetgen): whatever reads them waits for them.
function(showcase_needs_assets target)
  if(TARGET avatar_assets)
    add_dependencies(${target} avatar_assets)
  endif()
endfunction()

# showcase_test(NAME SOURCES... DEPS targets... [COMPONENTS libs...])
# One test executable per source folder, every case discovered by ctest.
function(showcase_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;COMPONENTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  showcase_link_components(${name} ${ARG_COMPONENTS})
  showcase_needs_assets(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SHOWCASE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()

# showcase_fuzz_target(NAME [DEPS targets...] [COMPONENTS libs...])
# fuzz/NAME.cpp defines LLVMFuzzerTestOneInput for one reader of outside input. The fuzz build
# (SHOWCASE_FUZZ) makes it the libFuzzer program fuzz_NAME; every other build makes it the
# program replay_NAME and the test FuzzReplay.NAME, which feeds it every file of
# fuzz/corpus/NAME and fuzz/regressions/NAME.
function(showcase_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS;COMPONENTS" ${ARGN})
  if(SHOWCASE_FUZZ)
    set(program fuzz_${name})
    add_executable(${program} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${program})
  else()
    set(program replay_${name})
    add_executable(${program} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/Replay.cpp)
    add_test(NAME FuzzReplay.${name}
             COMMAND ${program} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(FuzzReplay.${name} PROPERTIES ENVIRONMENT "SHOWCASE_ASSETS=${CMAKE_SOURCE_DIR}/assets")
  endif()
  target_link_libraries(${program} PRIVATE ${ARG_DEPS})
  showcase_link_components(${program} ${ARG_COMPONENTS})
  showcase_needs_assets(${program})
endfunction()
