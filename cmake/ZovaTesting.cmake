# zova_test(NAME SOURCES ... DEPS ... [LABELS ...] [TIMEOUT s] [ENV ...] [OWN_MAIN])
# One CTest entry per test program; OWN_MAIN when a DEPS library brings the
# program's main (GUI tests: zova_gui_test_support). Labels: unit, e2e (both also run under the
# sanitizers), tsan (threaded tests also built under ThreadSanitizer), slow,
# realtime (plays sound in real time and checks its timing: such programs run
# one at a time, so they never compete with each other for the CPU), gui
# (needs an X display with OpenGL: tools/run-tests.sh starts one Xvfb for
# the run, and such programs take turns on it; without DISPLAY they skip).
find_package(GTest REQUIRED)

# Everything the ThreadSanitizer stage builds.
add_custom_target(zova_tsan_tests)

function(zova_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(main GTest::gtest_main)
  if(ARG_OWN_MAIN)
    set(main "")
  endif()
  target_link_libraries(${name} PRIVATE zova_options zova_test_support ${ARG_DEPS}
                                        GTest::gmock GTest::gtest ${main})
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Real-time programs run one at a time; so do window programs, which share
  # the run's one X display (root-window screenshots, pointer and focus).
  set(locks "")
  if("realtime" IN_LIST ARG_LABELS)
    list(APPEND locks realtime)
  endif()
  if("gui" IN_LIST ARG_LABELS)
    list(APPEND locks display)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  if("tsan" IN_LIST ARG_LABELS)
    add_dependencies(zova_tsan_tests ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ZOVA_TEST_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ZOVA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZOVA_HOME=${CMAKE_BINARY_DIR}/test-home/${name};${ARG_ENV}")
endfunction()
