#include "platform/open_web_address.h"

#include "platform/browser_command.h"
#include "platform/desktop_exec.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

bool startRegisteredBrowser(const QString& address) {
    const std::vector<std::string> command =
        ExecArguments(registeredBrowserCommand(), address.toStdString());
    if (command.empty())
        return false;
    QStringList arguments;
    for (auto argument = command.begin() + 1; argument != command.end(); ++argument)
        arguments << QString::fromStdString(*argument);
    return QProcess::startDetached(QString::fromStdString(command.front()), arguments);
}

} // namespace

bool OpenWebAddress(const QString& address) {
    return startRegisteredBrowser(address) ||
           QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

} // namespace platform
