# lumavista_add_tests(<subsystem> SOURCES ... LIBRARIES ... [GUI] [SERIAL])
# One GoogleTest executable per subsystem, registered with CTest. GUI tests carry the label
# "gui" so that they can run apart, under a virtual X server. SERIAL tests run alone: they move
# the X server's one pointer, which tests run beside them would share.
include(GoogleTest)
find_package(GTest REQUIRED)

function(lumavista_add_tests subsystem)
  cmake_parse_arguments(ARG "GUI;SERIAL" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target ${subsystem}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} lumavista_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
    set(labels unit)
  else()
    set(labels gui)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # Listing at test time keeps the build from starting programs that need a display.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${subsystem}."
    PROPERTIES LABELS "${labels}" RUN_SERIAL ${serial})
endfunction()
