# Precompiled headers: most of the build's time went into parsing the same Qt
# headers in every file. Three headers are compiled once each: one for the
# window-free libraries, one for the windows, one for the tests; the other
# targets reuse them (reuse needs the same compile definitions, which is why
# every test links the same libraries through vkttestsupport).

set(VKT_PCH_CORE
    <algorithm> <array> <atomic> <chrono> <functional> <memory> <mutex> <optional> <span> <thread> <vector>
    <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash>
    <QImage> <QImageReader> <QList> <QMap> <QObject> <QPainter> <QPointer> <QRegularExpression> <QSaveFile>
    <QSettings> <QSize> <QString> <QStringList> <QTimer> <QVariant> <QXmlStreamReader> <QXmlStreamWriter>)

set(VKT_PCH_UI ${VKT_PCH_CORE}
    <QAction> <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QFileDialog> <QGridLayout> <QKeyEvent> <QLabel>
    <QLineEdit> <QMainWindow> <QMenu> <QMessageBox> <QMouseEvent> <QPushButton> <QStyle> <QToolBar> <QToolButton>
    <QTreeWidget> <QWidget>)

# The tests' header leaves QtTest out: QtTest reads per-folder definitions
# (QT_TESTCASE_SOURCEDIR), which would make one header unusable across folders.
set(VKT_PCH_TEST ${VKT_PCH_UI} <QtCore/QtCore> <QTemporaryDir>)

option(VKT_PRECOMPILED_HEADERS "Precompile the Qt headers" ON)

# vkt_precompile(TARGET CORE|UI|TEST) or vkt_precompile(TARGET FROM OTHER_TARGET)
function(vkt_precompile target kind)
    if(NOT VKT_PRECOMPILED_HEADERS)
        return()
    endif()
    if(kind STREQUAL "FROM")
        target_precompile_headers(${target} REUSE_FROM ${ARGV2})
    else()
        target_precompile_headers(${target} PRIVATE ${VKT_PCH_${kind}})
    endif()
endfunction()
