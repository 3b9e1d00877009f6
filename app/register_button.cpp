#include "app/register_button.h"

#include "platform/control_id.h"
#include "platform/dialog_template.h"

AddToRegisterButton::AddToRegisterButton(QWidget* dialog)
    : QPushButton(QStringLiteral("Ins &Verzeichnis…"), dialog) {
    platform::setControlId(this, kControlId);
    setGeometry(platform::dialogUnitsToPixels(QRect(kX, kY, kWidth, kHeight),
                                              platform::dialogBaseUnits(dialog->font())));
    setAccessibleName(QStringLiteral("Ins Verzeichnis"));
    setToolTip(QStringLiteral("Nimmt das berechnete Anlagegut in das Anlagenverzeichnis auf"));
}
