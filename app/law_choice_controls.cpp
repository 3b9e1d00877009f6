#include "app/law_choice_controls.h"

#include "platform/control_id.h"
#include "platform/dialog_template.h"
#include "platform/profile_file.h"

#include <QAbstractItemView>

namespace {

constexpr const char* kSection = "MAIN";
constexpr const char* kChoiceKey = "BEHANDLUNG";
constexpr const char* kSoftwareKey = "SOFTWARE";

void place(QWidget* control, QWidget* dialog, const QRect& dialogUnits) {
    control->setGeometry(
        platform::dialogUnitsToPixels(dialogUnits, platform::dialogBaseUnits(dialog->font())));
}

} // namespace

WriteOffChoiceBox::WriteOffChoiceBox(QWidget* dialog) : QComboBox(dialog) {
    platform::setControlId(this, kControlId);
    place(this, dialog, QRect(kX, kY, kWidth, kHeight));
    addItem(QStringLiteral("Wie vorgesehen"), QString());
    for (WriteOffChoice choice :
         {WriteOffChoice::Ordinary, WriteOffChoice::LowValue, WriteOffChoice::Pool})
        addItem(QString::fromUtf8(WriteOffChoiceName(choice).data(),
                                  static_cast<qsizetype>(WriteOffChoiceName(choice).size())),
                QString::fromUtf8(WriteOffChoiceWord(choice).data(),
                                  static_cast<qsizetype>(WriteOffChoiceWord(choice).size())));
    // The list shows the whole names, wider than the box.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
    setToolTip(QStringLiteral("Behandlung nach dem Recht am Anschaffungstag, wo es die Wahl "
                              "lässt: AfA über die Nutzungsdauer, Sofortabzug als geringwertiges "
                              "Wirtschaftsgut oder Sammelposten. Gilt nur mit „Nach Rechtsstand "
                              "rechnen“."));
    setAccessibleName(QStringLiteral("Behandlung"));
}

std::optional<WriteOffChoice> WriteOffChoiceBox::choice() const {
    return WriteOffChoiceOfWord(currentData().toString().toStdString());
}

void WriteOffChoiceBox::selectWord(const std::string& word) {
    const int index = findData(QString::fromStdString(word));
    setCurrentIndex(index > 0 ? index : 0);
}

SoftwareBox::SoftwareBox(QWidget* dialog) : QCheckBox(QStringLiteral("Software"), dialog) {
    platform::setControlId(this, kControlId);
    place(this, dialog, QRect(kX, kY, kWidth, kHeight));
    setToolTip(QStringLiteral("Software hat keine Nummer in der AfA-Tabelle; wie für "
                              "Computerhardware ist ab 2021 eine Nutzungsdauer von 1 Jahr "
                              "möglich."));
}

LawChoiceControls::LawChoiceControls(QWidget* dialog)
    : m_choice(new WriteOffChoiceBox(dialog)), m_software(new SoftwareBox(dialog)) {}

void LawChoiceControls::onChange(const std::function<void()>& changed) {
    QObject::connect(m_choice, &QComboBox::activated, m_choice, [changed](int) { changed(); });
    QObject::connect(m_software, &QAbstractButton::clicked, m_software, [changed] { changed(); });
}

void LawChoiceControls::restore(const platform::ProfileFile& profile) {
    m_choice->selectWord(profile.getString(kSection, kChoiceKey, ""));
    m_software->setChecked(profile.getInt(kSection, kSoftwareKey, 0) != 0);
}

void LawChoiceControls::save(platform::ProfileFile& profile) const {
    const std::optional<WriteOffChoice> choice = m_choice->choice();
    profile.writeString(kSection, kChoiceKey,
                        choice ? std::string(WriteOffChoiceWord(*choice)) : std::string());
    profile.writeInt(kSection, kSoftwareKey, m_software->isChecked() ? 1 : 0);
}

void LawChoiceControls::fill(EvaluationInputs& inputs) const {
    inputs.writeOff = m_choice->choice();
    inputs.software = m_software->isChecked();
}
