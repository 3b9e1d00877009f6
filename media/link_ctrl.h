#pragma once

#include "platform/messages.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QMimeData;

// Notifications of the link control that are its own; the common NM_ codes
// are in platform/messages.h.
constexpr unsigned LINKN_MDBLCLK = static_cast<unsigned>(-81);
constexpr unsigned LINKN_MCLICK = static_cast<unsigned>(-82);
constexpr unsigned LINKN_ENDRDRAG = static_cast<unsigned>(-83);
constexpr unsigned LINKN_BEGINRDRAG = static_cast<unsigned>(-84);
constexpr unsigned LINKN_ENDDRAG = static_cast<unsigned>(-85);
constexpr unsigned LINKN_BEGINDRAG = static_cast<unsigned>(-86);
constexpr unsigned LINKN_MOUSELEAVE = static_cast<unsigned>(-87);
constexpr unsigned LINKN_HOVER = static_cast<unsigned>(-88);
constexpr unsigned LINKN_MOUSEENTER = static_cast<unsigned>(-89);
constexpr unsigned LINKN_OPEN = static_cast<unsigned>(-90);

// Drop effects reported with LINKN_ENDDRAG and LINKN_ENDRDRAG.
constexpr platform::LPARAM DROPEFFECT_NONE = 0;
constexpr platform::LPARAM DROPEFFECT_COPY = 1;
constexpr platform::LPARAM DROPEFFECT_MOVE = 2;
constexpr platform::LPARAM DROPEFFECT_LINK = 4;

// The record a link sends with WM_NOTIFY. The parent may change lValue; the
// link reads it back as the answer.
struct NMLINKCTRL {
    platform::NotifyHeader hdr;
    platform::LPARAM lValue = 0;
    uint32_t dwKeys = 0; // modifier keys, see platform::modifierKeyBits
    QPoint pt;           // cursor position in screen coordinates
};

// Style and state bits of ZEVAZAvedOvur::m_dwFlags.
enum : uint32_t {
    LINKF_HOTTRACK = 1u << 0,
    LINKF_VISITED = 1u << 2,
    LINKF_TOOLTIP = 1u << 4,
    LINKF_RIGHTDRAG = 1u << 24,
    LINKF_DBLCLK = 1u << 25,
    LINKF_URLSET = 1u << 28,
    LINKF_MOUSEINSIDE = 1u << 29,
    LINKF_DRAGARMED = 1u << 30,
    LINKF_PRESSED = 1u << 31,
};

// The name of the clipboard format that carries a dragged link's address.
inline constexpr const char* kUrlFormat = "UniformResourceLocator";
// A left-button drag carries at most this many bytes of the address.
constexpr int kMaxDraggedUrl = 4096;

// What a dragged link offers: the address as text/uri-list, text/plain and
// "UniformResourceLocator" (its bytes and a terminating zero byte).
QMimeData* LinkMimeData(const QString& target, int maxBytes);

// A caption drawn as a hyperlink, with its own tooltip and a hand cursor. A
// click or Enter opens the address in the registered browser; dragging it
// offers the address. Every mouse, focus and drag event is reported to the
// parent window with WM_NOTIFY, and the parent can cancel opening and dragging.
class ZEVAZAvedOvur : public QWidget {
    Q_OBJECT
public:
    explicit ZEVAZAvedOvur(QWidget* pParent = nullptr);
    ~ZEVAZAvedOvur() override = default;

    void SetURL(const char* pszURL);
    void SetCaption(const char* pszCaption);
    void SetToolTipText(const char* pszToolTip);

    // Sends the notification to the parent and returns its answer (the
    // record's lValue afterwards); 0 without a parent.
    platform::LRESULT Notify(unsigned code, platform::LPARAM lValue);

    // The address opening and dragging use: the URL, or the caption without one.
    QString target() const;
    // The text of the link's tooltip.
    const QString& toolTipText() const { return m_strToolText; }
    // Opens the link as a click does (asking the parent first).
    void Open();

    // Room for the caption with its edges and focus box.
    QSize sizeHint() const override;

    // Lets the parent's background show instead of m_crBackground: for a
    // link on a group box or another surface of its own colour.
    void SetTransparentBackground();
    // What the caption is drawn on: its own background, or the parent's.
    QColor shownBackground() const;

    QColor m_crBackground;
    QColor m_crLink;
    QColor m_crDisabled;
    QColor m_crVisited;
    QColor m_crHot;
    QString m_strURL;
    QString m_strCaption;
    QString m_strToolTip;
    QPoint m_ptDragStart;
    uint32_t m_dwFlags = LINKF_HOTTRACK | LINKF_TOOLTIP;
    QRect m_rcLink;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption's colours from the palette, readable on the background.
    void TakePaletteColours();
    void SetupToolTip();
    void Launch();
    void StartDrag();
    void OnMouseHover();
    void setFlags(uint32_t bits, bool on);
    bool hasFlags(uint32_t bits) const { return (m_dwFlags & bits) == bits; }
    void remember(const QPoint& globalPos) { m_ptMessage = globalPos; }

    QString m_strToolText;    // text of the tooltip's one tool
    QPoint m_ptMessage;       // cursor position recorded with the event being handled
    bool m_bTracking = false; // leave and hover are watched
    QTimer m_hoverTimer;
};
