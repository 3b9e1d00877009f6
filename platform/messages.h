#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// Private window messages keep the numeric values the controls were designed
// with; they are delivered synchronously to the parent's handler.
constexpr unsigned WM_USER = 0x0400;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window that handles private messages sent to it by its child controls.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT handleMessage(unsigned message, WPARAM wParam, LPARAM lParam) = 0;
};

// Delivers the message to the handler of `target` at once and returns its
// answer; a window without a handler answers 0.
LRESULT sendMessage(QWidget* target, unsigned message, WPARAM wParam, LPARAM lParam);

// The same to the parent window of `control`; 0 when it has none.
LRESULT sendMessageToParent(QWidget* control, unsigned message, WPARAM wParam, LPARAM lParam);

// A notification from a control to its parent window; longer records begin with it.
constexpr unsigned WM_NOTIFY = 0x004E;
struct NotifyHeader {
    QWidget* hwndFrom = nullptr; // the control the notification is about
    int idFrom = 0;
    unsigned code = 0;
};

// A control that handles notifications about itself when its parent passes them
// back to it (reflection); true when it handled one, with its answer in `result`.
class NotifyReflector {
public:
    virtual ~NotifyReflector() = default;
    virtual bool reflectNotify(NotifyHeader* header, LRESULT& result) = 0;
};

// Sends WM_NOTIFY with `header` to `parent`: the control named in hwndFrom gets it
// first by reflection, the parent's own handler only when the control leaves it.
// Nothing is sent without a parent (answer 0).
LRESULT sendNotify(QWidget* parent, WPARAM wParam, NotifyHeader* header);

} // namespace platform

// The private messages exchanged between the program's windows.
constexpr unsigned WM_TREELIST_SELCHANGED = platform::WM_USER + 2;
constexpr unsigned WM_DBCOMBO_SELCHANGED = platform::WM_USER + 3;
constexpr unsigned WM_INTEGEREDIT_LEAVE = platform::WM_USER + 4;
constexpr unsigned WM_TREELIST_DELETEITEM = platform::WM_USER + 6;

// Notification codes common to all controls.
constexpr unsigned NM_DBLCLK = static_cast<unsigned>(-3);
constexpr unsigned NM_RCLICK = static_cast<unsigned>(-5);
constexpr unsigned NM_RDBLCLK = static_cast<unsigned>(-6);
constexpr unsigned NM_SETFOCUS = static_cast<unsigned>(-7);
constexpr unsigned NM_KILLFOCUS = static_cast<unsigned>(-8);
