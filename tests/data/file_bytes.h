// Whole-file reading and writing for the table tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// A file that cannot be opened reads as empty, the same as an empty file.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates any earlier content, and fails the running test if the file cannot be opened or is
// written short.
inline void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}
