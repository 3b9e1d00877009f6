#pragma once

#include <QLabel>
#include <QString>

class _TDIB;

// The banner picture: a static control with a sunken 2-pixel edge that draws
// its bitmap stretched over 79 x 550 pixels of its client area, and shows its
// text when it has none. It takes no mouse input: moves, clicks and the
// cursor over it belong to the window below, as with a plain static.
class CPicStatic : public QLabel {
    Q_OBJECT
public:
    static constexpr int kPictureWidth = 79;
    static constexpr int kPictureHeight = 550;
    static constexpr int kEdge = 2;

    explicit CPicStatic(const QString& text, QWidget* pParent = nullptr);
    ~CPicStatic() override;

    // Deletes the current picture, takes over `pBitmap` (may be null) and
    // repaints. Writing m_pBitmap directly and calling update() does the same.
    void SetBitmap(_TDIB* pBitmap);

    // Opens what the picture leads to, for the keyboard and screen readers:
    // whoever shows it hears of it.
    void activate() { emit activated(); }

    QString m_strURL;
    _TDIB* m_pBitmap = nullptr;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter and Space open the picture's address when it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
};
