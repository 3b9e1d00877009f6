#pragma once
// Why the record-store library refused a write the user asked for, as far as the
// user can do something about it, and the one message that tells the user so.

#include <cstdint>

class QWidget;

enum class WriteRefusal {
    Other,    // nothing the user can change (a vanished node, a refused move)
    InUse,    // another program kept the table locked past the library's lock wait
    ReadOnly, // the table was opened for reading only, or its file cannot be written
};

// The library's last error as a refusal; call it right after the refused write.
WriteRefusal LastWriteRefusal();

// Says in one warning box owned by `parent` that table `hDB` is in use by another
// program or read-only; nothing for Other.
void TellWriteRefused(QWidget* parent, int32_t hDB, WriteRefusal refusal);
