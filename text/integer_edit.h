#pragma once

#include "platform/edit.h"

// A number field with a fixed number of decimal places. Lets only the keys of
// a number through; on losing the focus rewrites its text in canonical form
// (read as ReadWindowAmount does, rounded, with the user's decimal separator;
// a text with broken thousands groups is left as typed) and sends
// WM_INTEGEREDIT_LEAVE to its parent.
class CIntegerEdit : public platform::Edit {
    Q_OBJECT
public:
    explicit CIntegerEdit(QWidget* parent = nullptr);

    bool m_bAllowEmpty = false;
    int m_nDecimals = 0;
    bool m_bAllowNegative = true;

    // Shows the amount read in its plain form, as leaving the field does.
    void takeInput() override;

protected:
    bool acceptsKey(int code) const override;
    void focusOutEvent(QFocusEvent* event) override;
};
