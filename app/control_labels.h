#pragma once

class QWidget;

// What the main window's controls tell assistive technology and the keyboard:
// each label is tied to the control it names (which gives that control its
// accessible name and the label relation), every label, check box and button
// gets a mnemonic of its own without changing its words, and the controls
// without a label get a name, those whose effect is not in their caption a
// description. Run once the controls exist; the tree may come later.
void LabelMainDialogControls(QWidget* dialog);

// The name and description of the tree, which is made after the other
// controls.
void LabelAssetTree(QWidget* tree);
