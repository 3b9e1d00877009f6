#pragma once

class QString;

namespace platform {

// Opens a web address in the desktop's browser: the command of the registered
// http handler (its whole Exec line, the address always one argument, no
// shell), or, when none is registered or its program cannot be started, the
// desktop's own opener. False when nothing could be started. Every address
// the program opens goes through here.
bool OpenWebAddress(const QString& address);

// Whether the text is a whole http or https address. Addresses read from a
// file that anyone may have edited are opened only when they are.
bool IsWebAddress(const QString& address);

} // namespace platform
