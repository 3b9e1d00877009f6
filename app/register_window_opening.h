#pragma once
// Opens the register's window on the file chosen as the command line chooses
// it (NORVALO_VERZEICHNIS, else the default file). A missing file is offered
// to be made; a file that cannot be opened is said in one message.

class QWidget;
class RegisterWindow;

// The shown window (deleted when it closes), or nothing when the user did not
// want a new file or the file could not be opened (after saying why).
RegisterWindow* OpenRegisterWindow(QWidget* parent);
