#pragma once
// The picture that follows the cursor while the user drags something inside a
// window: a frameless window above all others that lets every mouse event through,
// half-transparent where the screen can show that and opaque elsewhere. One drag
// picture at a time, as the platform has it.

#include <QPoint>

class QWidget;

namespace platform {

class ImageList;

// Takes a copy of picture `index`; `hotSpot` is the point of the picture that sits
// under the cursor. False when there is no such picture.
bool beginDragImage(const ImageList& images, int index, QPoint hotSpot);
// Shows the picture at `point`, in the coordinates of `window`, and locks that window.
void dragImageEnter(QWidget* window, QPoint point);
// Moves the picture to `point` in the locked window's coordinates.
void dragImageMove(QPoint point);
// Hides or shows the picture without ending the drag (around scrolling).
void dragImageShow(bool show);
void dragImageLeave(QWidget* window);
// Ends the drag and frees the copy.
void endDragImage();

// The window that shows the picture, or nullptr when no drag runs.
QWidget* dragImageWindow();

} // namespace platform
