#include "resource_override.h"

#include <QResource>

// Outside any namespace, as the program's resource functions are global.
static void registerProgramResources() {
    Q_INIT_RESOURCE(res);
}

static void unregisterProgramResources() {
    Q_CLEANUP_RESOURCE(res);
}

namespace {

// Qt's binary resource format, version 1: big-endian words; a header, the tree of
// nodes, the file contents and the names.
constexpr quint32 kHeaderSize = 20;
constexpr quint16 kDirectoryFlag = 2;
constexpr quint16 kAnyTerritory = 0;
constexpr quint16 kLanguageC = 1;

void appendU16(QByteArray& out, quint16 value) {
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
}

void appendU32(QByteArray& out, quint32 value) {
    appendU16(out, static_cast<quint16>(value >> 16));
    appendU16(out, static_cast<quint16>(value & 0xFFFF));
}

// The hash by which the tree's names are sorted and found.
quint32 nameHash(const QString& name) {
    quint32 hash = 0;
    for (QChar c : name) {
        hash = (hash << 4) + c.unicode();
        hash ^= (hash & 0xF0000000) >> 23;
        hash &= 0x0FFFFFFF;
    }
    return hash;
}

// Appends a name (length, hash, UTF-16 characters); its offset.
quint32 appendName(QByteArray& names, const QString& name) {
    const auto offset = static_cast<quint32>(names.size());
    appendU16(names, static_cast<quint16>(name.size()));
    appendU32(names, nameHash(name));
    for (QChar c : name)
        appendU16(names, c.unicode());
    return offset;
}

// A node of 14 bytes: name, flags, and a directory's child count and first child.
void appendDirectory(QByteArray& tree, quint32 name, quint32 firstChild) {
    appendU32(tree, name);
    appendU16(tree, kDirectoryFlag);
    appendU32(tree, 1);
    appendU32(tree, firstChild);
}

// A file's node: name, flags, territory and language (any), contents.
void appendFile(QByteArray& tree, quint32 name, quint32 contents) {
    appendU32(tree, name);
    appendU16(tree, 0);
    appendU16(tree, kAnyTerritory);
    appendU16(tree, kLanguageC);
    appendU32(tree, contents);
}

QByteArray resourceData(const QString& directory, const QString& file, const QByteArray& bytes) {
    QByteArray names;
    const quint32 directoryName = appendName(names, directory);
    const quint32 fileName = appendName(names, file);
    QByteArray contents;
    appendU32(contents, static_cast<quint32>(bytes.size()));
    contents.append(bytes);
    QByteArray tree;
    appendDirectory(tree, 0, 1); // the root, node 0
    appendDirectory(tree, directoryName, 2);
    appendFile(tree, fileName, 0);

    QByteArray data("qres");
    appendU32(data, 1);
    appendU32(data, kHeaderSize);
    appendU32(data, kHeaderSize + static_cast<quint32>(tree.size()));
    appendU32(data, kHeaderSize + static_cast<quint32>(tree.size() + contents.size()));
    return data + tree + contents + names;
}

const uchar* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const uchar*>(data.constData());
}

} // namespace

ResourceOverride::ResourceOverride(const QString& directory, const QString& file,
                                   const QByteArray& bytes)
    : m_data(resourceData(directory, file, bytes)) {
    // The first registered tree that has a file gives it.
    unregisterProgramResources();
    m_active = QResource::registerResource(bytesOf(m_data));
    registerProgramResources();
}

ResourceOverride::~ResourceOverride() {
    if (m_active)
        QResource::unregisterResource(bytesOf(m_data));
}
