// Saving the main window's inputs to the settings file.
#include "app/main_dialog.h"

#include "app/law_mode_box.h"
#include "app/main_settings.h"
#include "platform/profile_file.h"
#include "recordstore/db_combo_box.h"
#include "text/date_edit.h"
#include "text/integer_edit.h"

#include <QCheckBox>
#include <QMessageBox>

void CRERIvodizozid::saveSettings() {
    platform::ProfileFile profile(m_paths.profilePath);
    MainSettings s;
    s.memo = m_chkMemo->isChecked() ? 1 : 0;
    s.vatIndex = m_cboVat->currentIndex();
    // No VAT choice at all (the VAT table could not be read) is not the
    // user's: the choice saved before stays.
    if (s.vatIndex < 0)
        s.vatIndex = ReadMainSettings(profile).vatIndex;
    s.gross = m_chkGross->isChecked() ? 1 : 0;
    s.amount = m_edtAmount->text().toStdString();
    s.date = m_edtDate->text().toStdString();
    s.linear = m_chkLinear->isChecked() ? 1 : 0;
    s.movable = m_chkMovable->isChecked() ? 1 : 0;
    s.years = m_edtYears->text().toStdString();
    s.byLaw = m_chkByLaw->isChecked() ? 1 : 0;

    WriteMainSettings(profile, s);
    if (profile.save() || m_bSaveFailureShown)
        return;
    m_bSaveFailureShown = true;
    QMessageBox::warning(this, QStringLiteral("Norvalo"),
                         QStringLiteral("Die Einstellungen konnten nicht in\n\n'%1'\n\n"
                                        "gespeichert werden (Datei schreibgeschützt, kein "
                                        "Platz, oder keine gewöhnliche Datei). Die Eingaben "
                                        "dieser Sitzung stehen beim nächsten Start nicht "
                                        "bereit.")
                             .arg(QString::fromStdString(m_paths.profilePath)));
}
