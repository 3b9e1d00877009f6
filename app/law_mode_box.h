#pragma once

#include <QCheckBox>

// "Nach Rechtsstand rechnen": the schedule follows the law in force at the
// date of acquisition instead of the program's plain rule. It sits at the
// right end of the band above the top separator line, beside the hint line,
// and moves no control of the template.
class LawModeBox : public QCheckBox {
    Q_OBJECT
public:
    // Not a control of the dialog template: created with the window.
    static constexpr int kControlId = 1051;
    // Its place in dialog units: right-aligned with the inputs below.
    // The treatment's list lies under it.
    static constexpr int kX = 537, kY = 2, kWidth = 105, kHeight = 10;

    explicit LawModeBox(QWidget* dialog);
};
