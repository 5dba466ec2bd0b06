# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
# Precompiled headers: the Qt and standard headers that most files include are parsed once per
# library instead of once per file. Parsing them is over half of a file's compile time.
option(IMAROK_PCH "Precompile the Qt and standard headers most sources include" ON)

set(IMAROK_PCH_CORE_HEADERS
    <algorithm> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QColor> <QColorSpace> <QDir> <QFile> <QFileInfo> <QHash> <QImage>
    <QImageReader> <QPainter> <QString> <QStringList> <QVector>)
set(IMAROK_PCH_WIDGET_HEADERS
    <QAction> <QApplication> <QComboBox> <QGroupBox> <QLabel> <QLineEdit> <QPushButton>
    <QTableView> <QUndoStack> <QWidget>)
set(IMAROK_PCH_TEST_HEADERS <QBuffer> <QSignalSpy> <QTemporaryDir> <QTest>)

# imarok_precompile_headers(TARGET [WIDGETS] [TESTS])
function(imarok_precompile_headers target)
  if(NOT IMAROK_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  set(headers ${IMAROK_PCH_CORE_HEADERS})
  if(ARG_WIDGETS)
    list(APPEND headers ${IMAROK_PCH_WIDGET_HEADERS})
  endif()
  if(ARG_TESTS)
    list(APPEND headers ${IMAROK_PCH_TEST_HEADERS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
