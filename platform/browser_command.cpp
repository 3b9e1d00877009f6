#include "platform/browser_command.h"

#include "platform/regular_file.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace platform {

namespace {

const QString kHttpHandler = QStringLiteral("x-scheme-handler/http");

// Desktop entries and mimeapps.list files are a few kilobytes.
constexpr uint64_t kMaxEntryFileBytes = 1u << 20;

// The value of `key` in `section` of a desktop-entry style file, or a null
// string. Only a regular file is read: a FIFO in its place must not hang.
QString keyValue(const QString& path, const QString& section, const QString& key) {
    const std::optional<std::string> bytes =
        ReadRegularFile(QFile::encodeName(path).constData(), kMaxEntryFileBytes);
    if (!bytes)
        return {};
    bool inSection = false;
    for (const QString& text : QString::fromStdString(*bytes).split(QLatin1Char('\n'))) {
        const QString line = text.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// The mimeapps.list files, the user's before the system's, as the desktops rank them.
QStringList mimeAppsLists() {
    QStringList desktops;
    for (const QString& name :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << name.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");

    QStringList lists;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString& name : desktops)
            lists << dir + QLatin1Char('/') + name;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        for (const QString& name : desktops)
            lists << dir + QStringLiteral("/applications/") + name;
    return lists;
}

QString desktopEntryPath(const QString& id) {
    if (id.contains(QLatin1Char('/')) || !id.endsWith(QStringLiteral(".desktop")))
        return {};
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("applications/") + id);
}

} // namespace

std::string registeredBrowserCommand() {
    for (const QString& list : mimeAppsLists()) {
        const QString ids = keyValue(list, QStringLiteral("Default Applications"), kHttpHandler);
        for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString entry = desktopEntryPath(id.trimmed());
            if (entry.isEmpty())
                continue;
            const QString exec =
                keyValue(entry, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
            if (!exec.isEmpty())
                return exec.toStdString();
        }
    }
    return {};
}

} // namespace platform
