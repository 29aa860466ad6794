# Precompiled headers: the Qt, standard and GoogleTest headers that most of
# our sources include, compiled once per group of targets that share their
# compile flags (the layers; the test programs; the fuzz harnesses; the
# benchmarks) and reused by the rest of the group.
#
# Off by default: a precompiled header holds its build folder's paths, so the
# sources that use it would miss a compiler cache shared between checkouts.
# CI (cold) turns it on.
option(VL_PCH "Precompile the common Qt and standard headers" OFF)

set(VL_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <vector>
  <QAction> <QApplication> <QBuffer> <QByteArray> <QCheckBox> <QComboBox> <QDateTime>
  <QDialog> <QDir> <QFile> <QFileInfo> <QFont> <QFontMetrics> <QGroupBox> <QHBoxLayout>
  <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QListWidget> <QMenu> <QMouseEvent>
  <QPainter> <QPixmap> <QPointer> <QPushButton> <QRadioButton> <QRect> <QScrollArea>
  <QSpinBox> <QString> <QStringList> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)

# vl_pch(<first target> [<other targets>...] [EXTRA <headers>...]): the first
# target compiles the header, the others reuse it.
function(vl_pch)
  if(NOT VL_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "" "EXTRA" ${ARGN})
  set(_owner)
  foreach(t ${P_UNPARSED_ARGUMENTS})
    if(NOT TARGET ${t})
      continue()
    endif()
    if(NOT _owner)
      set(_owner ${t})
      target_precompile_headers(${t} PRIVATE ${VL_PCH_HEADERS} ${P_EXTRA})
    else()
      target_precompile_headers(${t} REUSE_FROM ${_owner})
    endif()
  endforeach()
endfunction()
