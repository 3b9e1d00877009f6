#pragma once

namespace platform {

// The modifier keys held down now, as bits: 0x001 right Ctrl, 0x002 left Ctrl,
// 0x004 right Shift, 0x008 left Shift, 0x010 right Alt, 0x020 left Alt, 0x040
// either Ctrl, 0x080 either Shift, 0x100 either Alt. Which side is down is
// known from the key events the program has seen; when it has seen none for a
// modifier that is down, the left key counts as the one.
unsigned modifierKeyBits();

// Starts watching the key events for modifierKeyBits (once is enough).
void watchModifierKeys();

} // namespace platform
