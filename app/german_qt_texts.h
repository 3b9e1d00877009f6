#pragma once

class QCoreApplication;

// Makes the texts that Qt draws itself (the buttons of message boxes, the
// print dialog) German under every locale, as the rest of the window is:
// loads Qt's own German translation "qtbase_de" from Qt's translation
// directory. False when it is not installed; Qt then speaks English.
bool InstallGermanQtTexts(QCoreApplication& application);
