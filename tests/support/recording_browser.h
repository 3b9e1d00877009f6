#pragma once
// A browser for tests, registered for http addresses in an XDG tree of its
// own: a script that writes each argument it gets, in brackets, to a log.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

class RecordingBrowser {
public:
    // Points the XDG variables into `root`, where no browser is registered yet.
    explicit RecordingBrowser(const QString& root) : m_root(root) {
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
        qputenv("XDG_CONFIG_DIRS", path("none").toUtf8());
        qputenv("XDG_DATA_DIRS", path("none").toUtf8());
    }

    // The script's path (in a folder with a blank), or empty when it could
    // not be written.
    QString writeScript() const {
        QDir(m_root).mkpath(QStringLiteral("web browser"));
        const QString script = path("web browser/browse");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\nprintf '[%s]' \"$@\" >> \"" + path("browser.log").toUtf8() + "\"\n");
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        return script;
    }

    // Registers a desktop entry with this Exec line as the http handler.
    void registerExec(const QByteArray& execLine) const {
        QDir(m_root).mkpath(QStringLiteral("config"));
        QDir(m_root).mkpath(QStringLiteral("data/applications"));
        QFile list(path("config/mimeapps.list"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\nx-scheme-handler/http=test-web.desktop\n");
        list.close();
        QFile entry(path("data/applications/test-web.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=" + execLine + "\n");
    }

    // Every argument the script got so far, each in brackets.
    QByteArray recordedArguments() const {
        QFile file(path("browser.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString path(const char* relative) const {
        return m_root + QLatin1Char('/') + QString::fromLatin1(relative);
    }

    QString m_root;
};
