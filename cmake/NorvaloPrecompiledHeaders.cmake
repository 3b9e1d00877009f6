# Precompiled Qt headers. Parsing Qt's headers is most of the compile time of
# a short source. A library with several sources precompiles them once for
# itself; the tests, one source each, share one precompiled set per kind.
# The compiler takes a precompiled header only where the compiler options
# match, and otherwise reads the headers as usual: a mismatch costs time,
# never a different build.
option(NORVALO_PRECOMPILED_HEADERS "Precompile the Qt headers" ON)

set(NORVALO_QT_CORE_HEADERS <QByteArray> <QDir> <QFile> <QList> <QObject> <QString>
                            <QStringList> <QVariant>)
set(NORVALO_QT_WIDGETS_HEADERS ${NORVALO_QT_CORE_HEADERS} <QAbstractItemView> <QApplication>
                               <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel>
                               <QLineEdit> <QMessageBox> <QMouseEvent> <QPainter>
                               <QPushButton> <QScrollBar> <QStyle> <QWidget>)

# norvalo_precompile_qt(TARGET CORE|WIDGETS): TARGET precompiles that set.
function(norvalo_precompile_qt target kind)
    if(NORVALO_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${NORVALO_QT_${kind}_HEADERS})
    endif()
endfunction()

# The tests share precompiled sets: norvalo_qtest_precompiled(TEST KIND LIBS...)
# gives TEST the set of the tests of its folder that link the same LIBS (a
# library of no code, made on first use, with the same options: Qt's test
# macros name the folder, and the libraries bring their definitions).
function(norvalo_qtest_precompiled test kind)
    if(NOT NORVALO_PRECOMPILED_HEADERS)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    string(MD5 libraries "${ARGN}")
    string(SUBSTRING ${libraries} 0 8 libraries)
    string(MAKE_C_IDENTIFIER "norvalo_qtest_pch_${folder}_${kind}_${libraries}" name)
    if(NOT TARGET ${name})
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
        file(WRITE ${source} "// Carries precompiled Qt headers for the tests here.\n")
        add_library(${name} STATIC ${source})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PRIVATE ${ARGN} Qt6::Test)
        string(TOUPPER ${kind} set)
        target_precompile_headers(${name} PRIVATE <QTest> ${NORVALO_QT_${set}_HEADERS})
        norvalo_target_options(${name})
    endif()
    target_precompile_headers(${test} REUSE_FROM ${name})
endfunction()
