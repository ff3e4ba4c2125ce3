# -DSHOWCASE_SANITIZE=address,undefined,... builds everything with those sanitizers, and the first
# finding ends the program (`make test-asan`, `make soak`, the fuzz build). The settings the
# programs run with are written to the build folder twice: SanitizerEnvironment.cmake, which
# ctest reads before it runs the tests, and sanitizer.env, for a shell to source.
set(SHOWCASE_SANITIZE "" CACHE STRING "sanitizers to build with, e.g. address,undefined")
if(NOT SHOWCASE_SANITIZE)
  return()
endif()
add_compile_options(-fsanitize=${SHOWCASE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${SHOWCASE_SANITIZE})

set(sanitizer_env
  "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_string_checks=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
# The software GL driver is unloaded at exit, before the leak check: what its globals still
# pointed at then looks leaked, from a module LeakSanitizer can no longer name. Loaded from the
# start (after the gcc sanitizer runtime, which must come first), it stays to the end, and its
# memory is as reachable as it is: nothing of the driver needs suppressing. What other system
# libraries leak at exit is suppressed by name in cmake/lsan.supp.
if(SHOWCASE_SANITIZE MATCHES "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_file(SHOWCASE_GL_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri
            NO_DEFAULT_PATH)
  if(SHOWCASE_GL_DRIVER)
    list(APPEND sanitizer_env "LD_PRELOAD=${asan_runtime} ${SHOWCASE_GL_DRIVER}")
  endif()
endif()

set(ctest_env "")
set(shell_env "")
foreach(setting IN LISTS sanitizer_env)
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1" name "${setting}")
  string(REGEX REPLACE "^([^=]+)=(.*)$" "\\2" value "${setting}")
  string(APPEND ctest_env "set(ENV{${name}} \"${value}\")\n")
  string(APPEND shell_env "export ${name}='${value}'\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake "${ctest_env}")
file(WRITE ${CMAKE_BINARY_DIR}/sanitizer.env "${shell_env}")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
