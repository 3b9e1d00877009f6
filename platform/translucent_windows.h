#pragma once
// Whether a window with a translucent background shows what lies beneath it.

#include <QByteArray>

namespace platform {

// An X display blends windows only while a compositing manager runs; without one
// the transparent parts of a window come out black. Wayland always blends. Other
// platforms (offscreen, framebuffers) are taken as showing no translucency.
bool translucentWindowsShown();

// The X screen that a display name such as ":0", ":99.1" or "host:1.2" names;
// 0 when it names none.
int screenOfDisplayName(const QByteArray& displayName);

} // namespace platform
