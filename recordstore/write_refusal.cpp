#include "recordstore/write_refusal.h"

#include "recordstore/kalmir_dll.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// "AfA-Tabelle" for the table opened from ".../AfA-Tabelle.dbd".
QString tableName(int32_t hDB) {
    const char* path = g_kalmirDll.KALMIR_GetDBIdentifier(hDB);
    const QString name = path ? QFileInfo(QString::fromUtf8(path)).completeBaseName() : QString();
    return name.isEmpty() ? QStringLiteral("Tabelle") : name;
}

} // namespace

WriteRefusal LastWriteRefusal() {
    if (g_kalmirDll.m_bLoaded != 1)
        return WriteRefusal::Other;
    switch (g_kalmirDll.KALMIR_GetLastError()) {
    case KALMIR_ERROR_BUSY:
        return WriteRefusal::InUse;
    case KALMIR_ERROR_READ_ONLY:
    case KALMIR_ERROR_IO: // a table file the user may not write
        return WriteRefusal::ReadOnly;
    default:
        return WriteRefusal::Other;
    }
}

void TellWriteRefused(QWidget* parent, int32_t hDB, WriteRefusal refusal) {
    if (refusal == WriteRefusal::Other || g_kalmirDll.m_bLoaded != 1)
        return;
    const QString text =
        refusal == WriteRefusal::InUse
            ? QStringLiteral("Die %1 wird gerade von einem anderen Programm benutzt. Bitte später "
                             "erneut versuchen.")
            : QStringLiteral("Die %1 ist schreibgeschützt. Die Änderung wurde nicht gespeichert.");
    QMessageBox::warning(parent, QStringLiteral("Norvalo"), text.arg(tableName(hDB)));
}
