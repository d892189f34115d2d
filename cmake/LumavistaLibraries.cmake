# lumavista_gui_library(<target> LIBRARIES ...)
# A static library of the views from every .cpp of the calling folder, on the toolkit's GUI
# libraries; nothing when the build has no GUI.
function(lumavista_gui_library target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  if(NOT TARGET lumavista::wxgui)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES} lumavista::wxgui)
endfunction()
