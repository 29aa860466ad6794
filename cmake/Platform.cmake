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

find_library(ZINT_LIBRARY zint REQUIRED)
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
add_library(vl_zint INTERFACE)
target_link_libraries(vl_zint INTERFACE ${ZINT_LIBRARY})
target_include_directories(vl_zint INTERFACE ${ZINT_INCLUDE_DIR})

pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET shapelib)
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# The CRC-32 of the .xlsx parts written (libdeflate's runs several times as fast as zlib's).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# minizip writes the .xlsx containers; included as <minizip/zip.h>, as its
# zip.h would hide libzip's.
find_library(MINIZIP_LIBRARY minizip REQUIRED)
find_path(MINIZIP_INCLUDE_DIR minizip/zip.h REQUIRED)
add_library(vl_minizip INTERFACE)
target_link_libraries(vl_minizip INTERFACE ${MINIZIP_LIBRARY})
target_include_directories(vl_minizip INTERFACE ${MINIZIP_INCLUDE_DIR})
# Font files behind Qt's fonts and their glyph outlines (platform/TextOutline.h).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# libxlsxwriter makes .xlsx fixtures of the tests and benchmarks only.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

set(VL_PLATFORM_LIBS PkgConfig::PXLIB PkgConfig::SQLITE3 PkgConfig::SHAPELIB PkgConfig::LIBMDB
    PkgConfig::FREEXL PkgConfig::LIBZIP PkgConfig::ZLIB PkgConfig::LIBDEFLATE vl_minizip PkgConfig::FONTCONFIG PkgConfig::FREETYPE vl_cups vl_emf2svg PkgConfig::WMF vl_zint)

# Scanning: SANE (its "test" backend serves the tests), linked only into the
# scan helper program, never into the programs.
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
