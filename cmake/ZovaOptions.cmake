# Compiler settings shared by every target of the project.

find_program(ZOVA_CCACHE ccache)
if(ZOVA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${ZOVA_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${ZOVA_CCACHE}")
endif()

# Warnings: every target of the project (libraries, programs, tests, fuzz
# targets, benchmarks, GUI code) compiles without any, under g++ and clang.
# ZOVA_WERROR makes them errors; the test command's builds turn it on, so code
# that warns does not pass `make test`.
option(ZOVA_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(
  -Wall -Wextra -Wshadow -Wmissing-declarations -Wno-unused-parameter -Wimplicit-fallthrough
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<CXX_COMPILER_ID:Clang>:-Wthread-safety>
  $<$<BOOL:${ZOVA_WERROR}>:-Werror>
  # The few C files are stand-ins for libraries, exporting their functions
  # without a header of their own.
  $<$<COMPILE_LANGUAGE:C>:-Wno-missing-declarations>)

add_library(zova_options INTERFACE)
target_compile_definitions(zova_options INTERFACE
  ZOVA_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  ZOVA_VERSION_TEXT="${PROJECT_VERSION}")

set(ZOVA_SANITIZER_FLAGS "")
if(ZOVA_SANITIZE)
  set(ZOVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                           -fno-omit-frame-pointer)
  if(ZOVA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Coverage for the fuzz targets, which link against the same libraries.
    list(APPEND ZOVA_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
  endif()
elseif(ZOVA_TSAN)
  set(ZOVA_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(ZOVA_SANITIZER_FLAGS)
  add_compile_options(${ZOVA_SANITIZER_FLAGS})
  add_link_options(${ZOVA_SANITIZER_FLAGS})
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

# zova_library(NAME SOURCES ... [DEPS ...]): one static library per subsystem folder.
function(zova_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC zova_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
