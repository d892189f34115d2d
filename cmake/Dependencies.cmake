# The libraries Lumavista builds on, as imported targets:
#   PkgConfig::SQLITE3, PkgConfig::LZO2 (engines), lumavista::wxbase, lumavista::wxgui (toolkit),
#   PkgConfig::TURBOJPEG (lumavista-cli reads and writes JPEG with it, tests make and check
#   pictures with it, the thumbnail bench races it), PkgConfig::PNG and GIF::GIF (lumavista-cli),
#   and, for the benchmarks, PkgConfig::LIBEXIF and PkgConfig::MAGICKPP.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LZO2 REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(GIF REQUIRED)

# FindwxWidgets reports through variables, so each component set gets its own interface target.
function(lumavista_wx_target target)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

if(NOT LUMAVISTA_FUZZ)
  lumavista_wx_target(lumavista::wxbase base)
  if(LUMAVISTA_GUI)
    lumavista_wx_target(lumavista::wxgui core base adv)
  endif()
endif()

if(LUMAVISTA_BENCH AND NOT LUMAVISTA_FUZZ)
  pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET libexif)
  pkg_check_modules(MAGICKPP REQUIRED IMPORTED_TARGET Magick++)
endif()
