# System libraries that stand in for the platform of the original programs.
find_library(CUPS_LIBRARY cups REQUIRED)
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
add_library(vl_cups INTERFACE)
target_link_libraries(vl_cups INTERFACE ${CUPS_LIBRARY})
target_include_directories(vl_cups INTERFACE ${CUPS_INCLUDE_DIR})

find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
add_library(vl_emf2svg INTERFACE)
target_link_libraries(vl_emf2svg INTERFACE ${EMF2SVG_LIBRARY})
target_include_directories(vl_emf2svg INTERFACE ${EMF2SVG_INCLUDE_DIR})

pkg_check_modules(WMF REQUIRED IMPORTED_TARGET libwmf)

pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

set(VL_PLATFORM_LIBS PkgConfig::PXLIB PkgConfig::SQLITE3 vl_cups vl_emf2svg PkgConfig::WMF)

# Scanning: SANE (its "test" backend serves the tests).
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
list(APPEND VL_PLATFORM_LIBS PkgConfig::SANE)
