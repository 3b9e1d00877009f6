#pragma once

#include <QPushButton>

// "Ins Verzeichnis…": beside "Drucken..." in the row above the schedule, in
// room no control of the template uses; it takes the asset shown into the
// register.
class AddToRegisterButton : public QPushButton {
    Q_OBJECT
public:
    // Not a control of the dialog template: created with the window.
    static constexpr int kControlId = 1054;
    // Its place in dialog units: right of "Drucken...", same row and height.
    static constexpr int kX = 464, kY = 105, kWidth = 62, kHeight = 11;

    explicit AddToRegisterButton(QWidget* dialog);
};
