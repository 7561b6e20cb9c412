# SPDX-License-Identifier: MIT
# One place that registers a test executable: GoogleTest, a CTest label, a timeout so that
# a lock bug fails fast, and the offscreen Qt platform for GUI tests.
find_package(GTest REQUIRED)

# The test sources themselves (not the program's code they test) are compiled with less
# optimisation and line tables only: how fast a test's own code runs does not matter, and a
# backtrace still names its lines. This halves their compile time.
set(BORA_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)

# bora_add_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>] [QT] [TIMEOUT <s>])
#   QT: the executable gets the Qt test main (a QApplication, Qt warnings fail the test);
#   otherwise GoogleTest's own main.
function(bora_add_test name)
  cmake_parse_arguments(T "QT" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} bora_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};BORA_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
