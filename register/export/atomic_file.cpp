#include "register/export/atomic_file.h"

#include <QSaveFile>
#include <QString>

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit())
        return "Die Datei " + path +
               " konnte nicht geschrieben werden: " + file.errorString().toStdString();
    return {};
}
