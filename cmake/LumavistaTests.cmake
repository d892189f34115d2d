# lumavista_add_tests(<subsystem> SOURCES ... LIBRARIES ... [GUI])
# One GoogleTest executable per subsystem, registered with CTest. GUI tests carry the label
# "gui" so that they can run apart, under a virtual X server. The tests of a suite whose name
# ends in "PointerTest" move the X server's one pointer, which tests run beside them would
# share: they run alone (RUN_SERIAL), the others in parallel.
include(GoogleTest)
find_package(GTest REQUIRED)

set(LUMAVISTA_POINTER_TESTS "*PointerTest.*")

function(lumavista_add_tests subsystem)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target ${subsystem}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} lumavista_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
    set(labels unit)
  else()
    set(labels gui)
  endif()
  # Listing at test time keeps the build from starting programs that need a display.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${subsystem}."
    TEST_FILTER "-${LUMAVISTA_POINTER_TESTS}"
    TEST_LIST ${target}_PARALLEL
    PROPERTIES LABELS "${labels}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${subsystem}."
    TEST_FILTER "${LUMAVISTA_POINTER_TESTS}"
    TEST_LIST ${target}_POINTER
    PROPERTIES LABELS "${labels}" RUN_SERIAL TRUE)
endfunction()
