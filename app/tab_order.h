#pragma once

class QWidget;

// Sets the main window's Tab order to follow the work: the asset type, the
// inputs, the choices, printing, the hints and the plan, the presets, the
// banner and links, and "Beenden" last. Controls that do not exist or take no
// focus are left out. The first input gets the focus.
void SetMainDialogTabOrder(QWidget* dialog);
