#include "app/tab_order.h"

#include "app/law_choice_controls.h"
#include "app/law_hint_line.h"
#include "app/law_mode_box.h"
#include "app/register_button.h"
#include "platform/control_id.h"
#include "res/main_dialog_template.h"

#include <QWidget>

namespace {

// Controls by id, in the order Tab visits them.
constexpr int kTabOrder[] = {
    IDC_ALPHA,
    IDC_TREE_PLACEHOLDER, // the tree list takes the place holder's id
    IDC_DATE,
    IDC_AMOUNT,
    IDC_GROSS,
    IDC_VAT,
    IDC_YEARS,
    IDC_MOVABLE,
    SoftwareBox::kControlId,
    IDC_LINEAR,
    IDC_MEMO,
    LawModeBox::kControlId,
    WriteOffChoiceBox::kControlId,
    IDC_PRINT,
    AddToRegisterButton::kControlId,
    LawHintLine::kControlId,
    IDC_SCHEDULE,
    IDC_SET_MOVABLE,
    IDC_SET_YEARS,
    IDC_SUBCATEGORIES,
    IDC_BANNER,
    IDC_LINK_PARTNER,
    IDC_LINK_ADVERT,
    IDC_LINK_MAKER,
    IDOK,
};

} // namespace

void SetMainDialogTabOrder(QWidget* dialog) {
    QWidget* previous = nullptr;
    for (int id : kTabOrder) {
        QWidget* control = platform::findControl(dialog, id);
        if (!control || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        else
            control->setFocus(Qt::OtherFocusReason);
        previous = control;
    }
}
