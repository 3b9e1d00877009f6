#include "platform/open_web_address.h"

#include "platform/browser_command.h"
#include "platform/desktop_exec.h"
#include "platform/diagnostics.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

bool startRegisteredBrowser(const QString& address) {
    const std::string exec = registeredBrowserCommand();
    if (exec.empty()) {
        qCInfo(lcWebAddress) << "no browser registered for http addresses";
        return false;
    }
    const std::vector<std::string> command = ExecArguments(exec, address.toStdString());
    if (command.empty()) {
        qCInfo(lcWebAddress) << "the registered browser's Exec line names no program:"
                             << QString::fromStdString(exec);
        return false;
    }
    QStringList arguments;
    for (auto argument = command.begin() + 1; argument != command.end(); ++argument)
        arguments << QString::fromStdString(*argument);
    const QString program = QString::fromStdString(command.front());
    if (QProcess::startDetached(program, arguments))
        return true;
    qCInfo(lcWebAddress) << "the registered browser did not start:" << program;
    return false;
}

} // namespace

bool OpenWebAddress(const QString& address) {
    if (startRegisteredBrowser(address) || QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        return true;
    qCInfo(lcWebAddress) << "nothing opened" << address;
    return false;
}

bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace platform
