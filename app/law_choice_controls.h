#pragma once

#include "calc/evaluation.h"

#include <QCheckBox>
#include <QComboBox>

#include <functional>

namespace platform {
class ProfileFile;
}

// How the asset is to be written off where the law of its date leaves the
// choice ("Wie vorgesehen", "AfA über die Nutzungsdauer", "Sofortabzug als
// GWG", "Sammelposten"). A compact list in the band under the check box
// "Nach Rechtsstand rechnen", above the top separator line; it moves no
// control of the template.
class WriteOffChoiceBox : public QComboBox {
    Q_OBJECT
public:
    // Not a control of the dialog template: created with the window.
    static constexpr int kControlId = 1052;
    // Its place in dialog units: right-aligned with the inputs below.
    static constexpr int kX = 537, kY = 13, kWidth = 105, kHeight = 11;

    explicit WriteOffChoiceBox(QWidget* dialog);

    // nullopt for "Wie vorgesehen".
    std::optional<WriteOffChoice> choice() const;
    // Selects the choice a word of the register's vocabulary names;
    // "Wie vorgesehen" for any other word.
    void selectWord(const std::string& word);
};

// "Software": software has no entry in the asset table, but the one-year life
// of computers applies to it too. Beside "Bewegliches Wirtschaftsgut", which
// it describes the asset like.
class SoftwareBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int kControlId = 1053;
    static constexpr int kX = 482, kY = 63, kWidth = 45, kHeight = 10;

    explicit SoftwareBox(QWidget* dialog);
};

// The two choices of the main window that only the law of the date gives a
// meaning: created with the window, kept in the settings file (section
// "MAIN", keys "BEHANDLUNG" and "SOFTWARE"), and handed to each evaluation.
class LawChoiceControls {
public:
    explicit LawChoiceControls(QWidget* dialog);

    // `changed` runs when the user changes either choice.
    void onChange(const std::function<void()>& changed);
    void restore(const platform::ProfileFile& profile);
    void save(platform::ProfileFile& profile) const;
    void fill(EvaluationInputs& inputs) const;

private:
    WriteOffChoiceBox* m_choice;
    SoftwareBox* m_software;
};
