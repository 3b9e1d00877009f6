#pragma once
// A drop-down list whose opened list takes its height from the dialog template.

#include <QComboBox>
#include <QElapsedTimer>

namespace platform {

// A combo box whose text is chosen, not typed. As in a dialog template, the box
// and its opened list together fill the template's rectangle: the list opens
// below the box (above it when the screen has no room below) with the rest of
// that height, or less when its entries need less. It is as wide as the box,
// wider only as far as its longest entry needs.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    // Height in pixels of the box with its list opened; 0 leaves the list as Qt
    // opens it.
    void setDroppedHeight(int pixels) { m_droppedHeight = pixels; }
    int droppedHeight() const { return m_droppedHeight; }

    void showPopup() override;
    void hidePopup() override;

    // True while the list is open, and for a moment after it closed: the
    // Escape that closed it may reach the window as well (so on Wayland),
    // where it must not close the window too.
    bool listOpenOrJustClosed() const;
    static constexpr int kClosingKeyEchoMs = 300;

private:
    int m_droppedHeight = 0;
    QElapsedTimer m_sinceClosed;
};

} // namespace platform
