#include "platform/modifier_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

namespace {

// X11 key symbols of the modifier keys, as key events report them.
enum : quint32 {
    XK_Shift_L = 0xffe1,
    XK_Shift_R = 0xffe2,
    XK_Control_L = 0xffe3,
    XK_Control_R = 0xffe4,
    XK_Alt_L = 0xffe9,
    XK_Alt_R = 0xffea,
    XK_ISO_Level3_Shift = 0xfe03, // the right Alt key on German keyboards
};

// Watches every key event of the program and remembers which side of each
// modifier key is down.
class SideTracker : public QObject {
public:
    unsigned sides = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const unsigned bit = sideBit(static_cast<QKeyEvent*>(event)->nativeVirtualKey());
            if (event->type() == QEvent::KeyPress)
                sides |= bit;
            else
                sides &= ~bit;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static unsigned sideBit(quint32 keysym) {
        switch (keysym) {
        case XK_Control_R:
            return 0x001;
        case XK_Control_L:
            return 0x002;
        case XK_Shift_R:
            return 0x004;
        case XK_Shift_L:
            return 0x008;
        case XK_Alt_R:
        case XK_ISO_Level3_Shift:
            return 0x010;
        case XK_Alt_L:
            return 0x020;
        default:
            return 0;
        }
    }
};

SideTracker* sideTracker() {
    static SideTracker* tracker = [] {
        auto* t = new SideTracker;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            t->setParent(app);
            app->installEventFilter(t);
        }
        return t;
    }();
    return tracker;
}

} // namespace

void watchModifierKeys() {
    sideTracker();
}

unsigned modifierKeyBits() {
    const unsigned sides = sideTracker()->sides;
    const Qt::KeyboardModifiers down = QGuiApplication::queryKeyboardModifiers();
    unsigned bits = 0;
    const struct {
        Qt::KeyboardModifier modifier;
        unsigned either, right, left;
    } keys[] = {{Qt::ControlModifier, 0x040, 0x001, 0x002},
                {Qt::ShiftModifier, 0x080, 0x004, 0x008},
                {Qt::AltModifier, 0x100, 0x010, 0x020}};
    for (const auto& key : keys) {
        if (!down.testFlag(key.modifier))
            continue;
        const unsigned side = sides & (key.right | key.left);
        bits |= key.either | (side ? side : key.left);
    }
    return bits;
}

} // namespace platform
