// Saving the main window's inputs to the settings file.
#include "app/main_dialog.h"

#include "app/law_choice_controls.h"
#include "app/law_mode_box.h"
#include "app/main_settings.h"
#include "platform/profile_file.h"
#include "recordstore/db_combo_box.h"
#include "text/date_edit.h"
#include "text/integer_edit.h"

#include <QCheckBox>
#include <QMessageBox>

MainSettings CRERIvodizozid::settingsToSave() const {
    MainSettings s;
    s.memo = m_chkMemo->isChecked() ? 1 : 0;
    s.vatIndex = VatIndexToSave(m_cboVat->currentIndex(), m_nSavedVatIndex);
    s.gross = m_chkGross->isChecked() ? 1 : 0;
    s.amount = m_edtAmount->text().toStdString();
    s.date = m_edtDate->text().toStdString();
    // A tick the program set for an asset that is not movable is set again
    // from "Bewegliches Wirtschaftsgut" at the next start; saved as the user's
    // it would outlive its reason.
    s.linear = m_chkLinear->isChecked() && !m_bLinearByProgram ? 1 : 0;
    s.movable = m_chkMovable->isChecked() ? 1 : 0;
    s.years = m_edtYears->text().toStdString();
    s.byLaw = m_chkByLaw->isChecked() ? 1 : 0;
    // The list holds the empty entry alone when the asset table is missing.
    s.assetType =
        AssetTypeToSave(m_cboAlpha->selectedId(), m_nSavedAssetType, m_cboAlpha->count() > 1);
    return s;
}

void CRERIvodizozid::saveSettings() {
    platform::ProfileFile profile(m_paths.profilePath);
    WriteMainSettings(profile, settingsToSave());
    m_lawChoices->save(profile);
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
