#include "app/application.h"
#include "app/german_qt_texts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Ties the window to its desktop entry (and so to its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral(NORVALO_APP_ID));
    InstallGermanQtTexts(application);
    Q_INIT_RESOURCE(res);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/norvalo.png")));
    CZadozirovovurerApp theApp;
    theApp.InitInstance();
    return 0;
}
