#include "app/control_labels.h"

#include "app/law_choice_controls.h"
#include "app/law_mode_box.h"
#include "platform/control_id.h"
#include "res/main_dialog_template.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

struct Buddy {
    const char* caption; // as the template gives it
    const char* withMnemonic;
    int control;
};

// The Alt letters of the window: each one once.
constexpr Buddy kBuddies[] = {
    {"Alphabetisch:", "&Alphabetisch:", IDC_ALPHA},
    {"Datum:", "&Datum:", IDC_DATE},
    {"Betrag:", "Be&trag:", IDC_AMOUNT},
    {"Steuern:", "&Steuern:", IDC_VAT},
    {"Abschreibung in Jahren:", "Abschreibung in &Jahren:", IDC_YEARS},
    {"Abschreibungsplan:", "Abschreibungs&plan:", IDC_SCHEDULE},
};

struct Mnemonic {
    int control;
    const char* withMnemonic;
};

constexpr Mnemonic kButtonMnemonics[] = {
    {IDC_GROSS, "B&rutto"},
    {IDC_MOVABLE, "Bewegliches &Wirtschaftsgut"},
    {SoftwareBox::kControlId, "S&oftware"},
    {IDC_LINEAR, "&Linear abschreiben"},
    {IDC_MEMO, "&Erinnerungswert buchen"},
    {LawModeBox::kControlId, "&Nach Rechtsstand rechnen"},
    {IDC_PRINT, "Dru&cken..."},
    {IDC_SET_MOVABLE, "Bewe&glich setzen"},
    {IDC_SET_YEARS, "Ja&hr setzen"},
    {IDC_SUBCATEGORIES, "Mit &Unterkategorien"},
    {IDOK, "&Beenden"},
};

struct Description {
    int control;
    const char* text;
};

constexpr Description kDescriptions[] = {
    {IDC_DATE, "Anschaffungsdatum in der Form TT.MM.JJJJ, zum Beispiel 01.07.2026"},
    {IDC_SET_YEARS, "Schreibt die Abschreibung in Jahren als Voreinstellung in die markierten "
                    "Anlagegüter der Liste"},
    {IDC_SET_MOVABLE,
     "Schreibt „Bewegliches Wirtschaftsgut“ als Voreinstellung in die markierten Anlagegüter der "
     "Liste, mit Unterkategorien auch in alle darunter"},
    {IDC_SUBCATEGORIES, "„Beweglich setzen“ ändert auch alle Unterkategorien der markierten "
                        "Anlagegüter"},
};

QLabel* labelWithCaption(QWidget* dialog, const QString& caption) {
    for (QLabel* label : dialog->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (platform::controlId(label) == -1 && label->text() == caption)
            return label;
    return nullptr;
}

} // namespace

void LabelMainDialogControls(QWidget* dialog) {
    for (const Buddy& buddy : kBuddies) {
        QLabel* label = labelWithCaption(dialog, QString::fromUtf8(buddy.caption));
        QWidget* control = platform::findControl(dialog, buddy.control);
        if (!label || !control)
            continue;
        label->setText(QString::fromUtf8(buddy.withMnemonic));
        label->setBuddy(control);
        // A drop-down list is read by its value, the label only by relation:
        // the name makes it say what it is for as well.
        control->setAccessibleName(QString::fromUtf8(buddy.caption).chopped(1));
    }
    for (const Mnemonic& mnemonic : kButtonMnemonics)
        if (auto* button =
                qobject_cast<QAbstractButton*>(platform::findControl(dialog, mnemonic.control)))
            button->setText(QString::fromUtf8(mnemonic.withMnemonic));
    for (const Description& description : kDescriptions)
        if (QWidget* control = platform::findControl(dialog, description.control))
            control->setAccessibleDescription(QString::fromUtf8(description.text));
}

void LabelAssetTree(QWidget* tree) {
    tree->setAccessibleName(QStringLiteral("Anlagegüter"));
    tree->setAccessibleDescription(
        QStringLiteral("Ordner öffnen mit Pfeil rechts oder Plus, schließen mit Pfeil links oder "
                       "Minus"));
}
