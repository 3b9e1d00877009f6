#pragma once

#include "platform/edit.h"

// The date field: lets only digits, '.', the locale's date separator and
// editing keys through, and rewrites a date it reads as the complete date
// "dd.mm.yyyy" whenever it loses the focus or Enter is pressed; an empty field
// becomes today, and an impossible date stays as typed. A date typed in the
// locale's own short form ("7/1/2006" in a month-first locale) is read in that
// order.
class CDBDateEdit : public platform::Edit {
    Q_OBJECT
public:
    explicit CDBDateEdit(QWidget* parent = nullptr);

    void takeInput() override;

protected:
    bool acceptsKey(int code) const override;
    void focusOutEvent(QFocusEvent* event) override;
};
