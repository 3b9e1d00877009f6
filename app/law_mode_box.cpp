#include "app/law_mode_box.h"

#include "platform/control_id.h"
#include "platform/dialog_template.h"

LawModeBox::LawModeBox(QWidget* dialog)
    : QCheckBox(QStringLiteral("Nach Rechtsstand rechnen"), dialog) {
    platform::setControlId(this, kControlId);
    setGeometry(platform::dialogUnitsToPixels(QRect(kX, kY, kWidth, kHeight),
                                              platform::dialogBaseUnits(dialog->font())));
    setToolTip(QStringLiteral("Den Plan nach dem Recht am Anschaffungstag berechnen: degressiver "
                              "Satz, Sofortabzug, Sammelposten und Steuersatz dieses Tages."));
}
