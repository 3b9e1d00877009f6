#pragma once

class QString;

namespace platform {

// Opens a web address in the desktop's browser: the command of the registered
// http handler (its whole Exec line, the address always one argument, no
// shell), or, when none is registered or its program cannot be started, the
// desktop's own opener. False when nothing could be started.
bool OpenWebAddress(const QString& address);

} // namespace platform
