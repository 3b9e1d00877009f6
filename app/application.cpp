#include "app/application.h"

#include "app/main_dialog.h"
#include "app/termination_signal.h"

bool CZadozirovovurerApp::InitInstance() {
    CRERIvodizozid dialog;
    // Asked to end by the session, the window closes as by "Beenden".
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::requested, &dialog, &QDialog::reject);
    dialog.exec();
    return false;
}
