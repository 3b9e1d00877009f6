#include "platform/drag_image.h"

#include "platform/image_list.h"
#include "platform/translucent_windows.h"

#include <QGuiApplication>

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {

struct DragState {
    QPointer<QLabel> picture;
    QPointer<QWidget> window;
    QPoint hotSpot;
    QPoint point; // in the window's coordinates
    bool shown = false;
};

DragState& state() {
    static DragState drag;
    return drag;
}

void place() {
    DragState& drag = state();
    if (!drag.picture || !drag.window)
        return;
    drag.picture->move(drag.window->mapToGlobal(drag.point) - drag.hotSpot);
    drag.picture->setVisible(drag.shown);
}

} // namespace

bool beginDragImage(const ImageList& images, int index, QPoint hotSpot) {
    endDragImage();
    if (index < 0 || index >= images.count())
        return false;
    // Where the screen can't blend a window with what lies beneath (an X display
    // without a compositing manager), a translucent picture would come out black:
    // it is drawn opaque there, its masked parts in the window colour.
    const bool translucent = translucentWindowsShown();
    QImage copy(images.imageSize(), QImage::Format_ARGB32_Premultiplied);
    copy.fill(translucent ? QColor(Qt::transparent)
                          : QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    {
        QPainter painter(&copy);
        images.draw(painter, index, 0, 0, images.imageSize().width());
    }
    auto* picture =
        new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                Qt::WindowDoesNotAcceptFocus);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setAttribute(Qt::WA_ShowWithoutActivating);
    picture->setAttribute(Qt::WA_DeleteOnClose);
    if (translucent) {
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->setWindowOpacity(0.6);
    }
    picture->setPixmap(QPixmap::fromImage(copy));
    picture->resize(copy.size());
    DragState& drag = state();
    drag.picture = picture;
    drag.hotSpot = hotSpot;
    return true;
}

void dragImageEnter(QWidget* window, QPoint point) {
    DragState& drag = state();
    drag.window = window;
    drag.point = point;
    drag.shown = true;
    place();
}

void dragImageMove(QPoint point) {
    state().point = point;
    place();
}

void dragImageShow(bool show) {
    state().shown = show;
    place();
}

void dragImageLeave(QWidget* window) {
    DragState& drag = state();
    if (drag.window != window)
        return;
    drag.shown = false;
    place();
    drag.window = nullptr;
}

void endDragImage() {
    DragState& drag = state();
    if (drag.picture)
        drag.picture->close();
    drag = DragState{};
}

QWidget* dragImageWindow() {
    return state().picture;
}

} // namespace platform
