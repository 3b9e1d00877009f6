# Precompiled Qt headers. Parsing Qt's headers is much of the compile time of
# a short source, and making the precompiled header costs about as much as
# compiling two sources: the libraries with many sources precompile them once
# for all of them. Tests, one source each in folders of a few, gain nothing:
# Qt's test macros name the test's folder, so they could share a set only
# within one folder.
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
