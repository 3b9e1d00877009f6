// Saving the main window's inputs to the settings file.
#include "app/main_dialog.h"

#include "app/law_choice_controls.h"
#include "app/main_settings.h"
#include "platform/profile_file.h"
#include "recordstore/db_combo_box.h"
#include "text/date_edit.h"
#include "text/integer_edit.h"

#include <QCheckBox>
#include <QMessageBox>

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
