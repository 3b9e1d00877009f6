#include "app/application.h"
#include "app/display_guard.h"
#include "app/german_qt_texts.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char** argv) {
    if (!DisplayNamed()) {
        ReportNoDisplay();
        return 1;
    }
    std::unique_ptr<QApplication> application;
    {
        const DisplayGuard guard;
        application = std::make_unique<QApplication>(argc, argv);
    }
    // Ties the window to its desktop entry (and so to its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral(NORVALO_APP_ID));
    InstallGermanQtTexts(*application);
    Q_INIT_RESOURCE(res);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/norvalo.png")));
    CZadozirovovurerApp theApp;
    theApp.InitInstance();
    return 0;
}
