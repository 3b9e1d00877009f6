#pragma once
// Puts other bytes in the place of one file of the program's compiled-in
// resources, to test what the program does when it cannot read that file.

#include <QByteArray>
#include <QString>

class ResourceOverride {
public:
    // While this object lives, ":/directory/file" reads as `bytes`: the override is
    // registered ahead of the program's resources (which stay registered behind it).
    ResourceOverride(const QString& directory, const QString& file, const QByteArray& bytes);
    ~ResourceOverride();
    ResourceOverride(const ResourceOverride&) = delete;
    ResourceOverride& operator=(const ResourceOverride&) = delete;
    bool active() const { return m_active; }

private:
    QByteArray m_data; // in Qt's binary resource format
    bool m_active = false;
};
