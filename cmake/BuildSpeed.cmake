# What keeps a build from nothing short on a two-core machine: precompiled Qt and standard headers,
# a faster linker, and ccache for rebuilds.

# Compiles through ccache when it is installed (scripts/setup installs it). Precompiled headers need
# the sloppiness below to be cached at all: the .gch file's time stamps and the macros it defines are
# part of what ccache would otherwise hash.
option(DVV_CCACHE "Compile through ccache when it is installed" ON)
if(DVV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(DVV_CCACHE_PROGRAM ccache)
    if(DVV_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env
            "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
            ${DVV_CCACHE_PROGRAM})
    endif()
endif()

# mold links the test executables, each with the whole window library and its debug information,
# several times faster than the default linker; gold is the fallback.
option(DVV_FAST_LINKER "Link with mold (or gold) when it is installed" ON)
if(DVV_FAST_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    find_program(DVV_MOLD mold)
    if(DVV_MOLD)
        add_link_options(-fuse-ld=mold)
    else()
        add_link_options(-fuse-ld=gold)
    endif()
elseif(DVV_FAST_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    find_program(DVV_LLD ld.lld)
    if(DVV_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# The headers nearly every source includes. A source still includes what it uses: a build with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles every file without them.
set(DVV_PCH_CORE
    <QByteArray> <QString> <QStringList> <QList> <QObject> <QTimer> <QDateTime> <QDir> <QFile>
    <QFileInfo> <QLocale> <QCoreApplication> <QtGlobal>
    <algorithm> <array> <cmath> <cstring> <functional> <map> <memory> <optional> <vector>)
set(DVV_PCH_GUI
    ${DVV_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QBoxLayout> <QGridLayout>
    <QFormLayout> <QMessageBox> <QHeaderView> <QLineEdit> <QCheckBox> <QComboBox> <QSpinBox>
    <QGroupBox> <QTreeWidget> <QTableWidget> <QTabWidget> <QPainter> <QKeyEvent> <QPointer>)
