#include "media/link_ctrl.h"

#include "media/link_accessible.h"
#include "media/link_colours.h"

#include "platform/control_id.h"
#include "platform/modifier_keys.h"
#include "platform/open_web_address.h"

#include <QDrag>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyleHints>
#include <QToolTip>
#include <QUrl>

namespace {

// The width and height of a window edge (SM_CXEDGE, SM_CYEDGE): the caption
// stands this far from the corner.
constexpr int kEdge = 2;
// How long the cursor must rest on the link before it counts as hovering.
constexpr int kHoverTimeMs = 400;

platform::LPARAM dropEffect(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return DROPEFFECT_COPY;
    case Qt::MoveAction:
        return DROPEFFECT_MOVE;
    case Qt::LinkAction:
        return DROPEFFECT_LINK;
    default:
        return DROPEFFECT_NONE;
    }
}

} // namespace

QMimeData* LinkMimeData(const QString& target, int maxBytes) {
    QByteArray bytes = target.toUtf8().left(maxBytes);
    const QString text = QString::fromUtf8(bytes);
    auto* data = new QMimeData;
    data->setText(text);
    data->setUrls({QUrl(text)});
    bytes.append('\0');
    data->setData(QString::fromLatin1(kUrlFormat), bytes);
    return data;
}

ZEVAZAvedOvur::ZEVAZAvedOvur(QWidget* pParent) : QWidget(pParent) {
    m_crBackground = palette().color(QPalette::Button);
    TakePaletteColours();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // painting covers the whole client area
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverTimeMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &ZEVAZAvedOvur::OnMouseHover);
    platform::watchModifierKeys();
    SetupToolTip();
    InstallLinkAccessibility();
}

void ZEVAZAvedOvur::SetupToolTip() {
    setCursor(Qt::PointingHandCursor);
    m_strToolText = !m_strToolTip.isEmpty() ? m_strToolTip
                    : !m_strURL.isEmpty()   ? m_strURL
                                            : m_strCaption;
}

void ZEVAZAvedOvur::SetURL(const char* pszURL) {
    m_strURL = QString::fromUtf8(pszURL ? pszURL : "");
    setFlags(LINKF_URLSET, true);
    repaint();
}

void ZEVAZAvedOvur::SetCaption(const char* pszCaption) {
    m_strCaption = QString::fromUtf8(pszCaption ? pszCaption : "");
    repaint();
}

void ZEVAZAvedOvur::SetToolTipText(const char* pszToolTip) {
    m_strToolTip = QString::fromUtf8(pszToolTip ? pszToolTip : "");
    m_strToolText = m_strToolTip;
}

QString ZEVAZAvedOvur::target() const {
    return m_strURL.isEmpty() ? m_strCaption : m_strURL;
}

QSize ZEVAZAvedOvur::sizeHint() const {
    // The far edge of m_rcLink as painting computes it, plus that pixel.
    const QFontMetrics metrics(font());
    const int outside = 2 * kEdge + kEdge / 2;
    return {metrics.horizontalAdvance(m_strCaption) + outside, metrics.height() + outside};
}

void ZEVAZAvedOvur::SetTransparentBackground() {
    m_crBackground = Qt::transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    TakePaletteColours();
    update();
}

QColor ZEVAZAvedOvur::shownBackground() const {
    return m_crBackground.alpha() == 0 ? palette().color(QPalette::Window) : m_crBackground;
}

void ZEVAZAvedOvur::TakePaletteColours() {
    const QPalette& colours = palette();
    if (m_crBackground.alpha() != 0)
        m_crBackground = colours.color(QPalette::Button);
    const LinkColours links = LinkColoursFor(colours, shownBackground());
    m_crLink = links.link;
    m_crVisited = links.visited;
    m_crHot = links.hot;
    m_crDisabled = colours.color(QPalette::Disabled, QPalette::Text);
}

platform::LRESULT ZEVAZAvedOvur::Notify(unsigned code, platform::LPARAM lValue) {
    QWidget* parent = parentWidget();
    if (!parent)
        return 0;
    NMLINKCTRL record;
    record.hdr = {this, platform::controlId(this), code};
    record.lValue = lValue;
    record.dwKeys = platform::modifierKeyBits();
    record.pt = m_ptMessage;
    platform::sendNotify(parent, static_cast<platform::WPARAM>(record.hdr.idFrom), &record.hdr);
    return record.lValue;
}

void ZEVAZAvedOvur::setFlags(uint32_t bits, bool on) {
    if (on)
        m_dwFlags |= bits;
    else
        m_dwFlags &= ~bits;
}

bool ZEVAZAvedOvur::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (isEnabled() && hasFlags(LINKF_TOOLTIP) && !m_strToolText.isEmpty())
            QToolTip::showText(help->globalPos(), m_strToolText, this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ZEVAZAvedOvur::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont normal = font();
    QFont underlined = font();
    underlined.setUnderline(true);

    QColor text = !isEnabled() ? m_crDisabled : hasFlags(LINKF_VISITED) ? m_crVisited : m_crLink;
    QFont shown = underlined;
    if (hasFlags(LINKF_HOTTRACK | LINKF_MOUSEINSIDE)) {
        if (rect().contains(mapFromGlobal(m_ptMessage)))
            text = m_crHot;
        else
            shown = normal;
    }
    painter.setFont(shown);
    const QFontMetrics metrics(shown);
    const int width = metrics.horizontalAdvance(m_strCaption);
    const int height = metrics.height();
    // The caption's box with the edge on every side, widened by half an edge.
    m_rcLink = QRect(QPoint(kEdge, kEdge), QPoint(width + 2 * kEdge - 1, height + 2 * kEdge - 1))
                   .adjusted(-kEdge / 2, -kEdge / 2, kEdge / 2, kEdge / 2);

    painter.fillRect(rect(), m_crBackground);
    painter.setPen(text);
    painter.drawText(QRect(kEdge, kEdge, qMax(width, this->width()), height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strCaption);
    if (hasFocus()) {
        // A dotted frame around the caption, however the focus came: styles
        // that draw focus only after keyboard navigation would hide it after
        // a click, and some fill the frame over the caption.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rcLink.adjusted(0, 0, -1, -1));
    }
}

void ZEVAZAvedOvur::mouseMoveEvent(QMouseEvent* event) {
    remember(event->globalPosition().toPoint());
    if (!hasFlags(LINKF_MOUSEINSIDE)) {
        m_bTracking = true;
        m_hoverTimer.start();
        setFlags(LINKF_MOUSEINSIDE, true);
        Notify(LINKN_MOUSEENTER, 0);
    } else if (m_hoverTimer.isActive()) {
        m_hoverTimer.start(); // hovering means resting
    }
    repaint();
    if (hasFlags(LINKF_DRAGARMED)) {
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        const QPoint moved = event->position().toPoint() - m_ptDragStart;
        if (std::abs(moved.x()) >= distance || std::abs(moved.y()) >= distance)
            StartDrag();
    }
}

void ZEVAZAvedOvur::leaveEvent(QEvent*) {
    if (!m_bTracking)
        return;
    m_bTracking = false;
    m_hoverTimer.stop();
    setFlags(LINKF_MOUSEINSIDE, false);
    m_ptMessage = QCursor::pos();
    Notify(LINKN_MOUSELEAVE, 0);
    update();
}

void ZEVAZAvedOvur::OnMouseHover() {
    m_ptMessage = QCursor::pos();
    Notify(LINKN_HOVER, 0);
}

void ZEVAZAvedOvur::mousePressEvent(QMouseEvent* event) {
    remember(event->globalPosition().toPoint());
    const QPoint point = event->position().toPoint();
    const bool onCaption = m_rcLink.contains(point);
    switch (event->button()) {
    case Qt::LeftButton:
    case Qt::RightButton:
        if (onCaption)
            m_ptDragStart = point;
        setFlags(LINKF_DRAGARMED, onCaption);
        if (event->button() == Qt::RightButton)
            setFlags(LINKF_RIGHTDRAG, onCaption);
        setFlags(LINKF_PRESSED, true);
        setFocus(Qt::MouseFocusReason);
        break;
    case Qt::MiddleButton:
        setFocus(Qt::MouseFocusReason);
        break;
    default:
        QWidget::mousePressEvent(event);
    }
}

void ZEVAZAvedOvur::mouseReleaseEvent(QMouseEvent* event) {
    remember(event->globalPosition().toPoint());
    switch (event->button()) {
    case Qt::LeftButton: {
        const bool open = hasFlags(LINKF_PRESSED) && rect().contains(event->position().toPoint());
        setFlags(LINKF_PRESSED | LINKF_DRAGARMED | LINKF_MOUSEINSIDE, false);
        if (open)
            Launch();
        break;
    }
    case Qt::RightButton:
        if (hasFlags(LINKF_DBLCLK))
            setFlags(LINKF_DBLCLK, false);
        else
            Notify(NM_RCLICK, 0);
        setFlags(LINKF_PRESSED | LINKF_DRAGARMED | LINKF_MOUSEINSIDE | LINKF_RIGHTDRAG, false);
        break;
    case Qt::MiddleButton:
        if (hasFlags(LINKF_DBLCLK))
            setFlags(LINKF_DBLCLK, false);
        else
            Notify(LINKN_MCLICK, 0);
        break;
    default:
        QWidget::mouseReleaseEvent(event);
    }
}

void ZEVAZAvedOvur::mouseDoubleClickEvent(QMouseEvent* event) {
    remember(event->globalPosition().toPoint());
    switch (event->button()) {
    case Qt::LeftButton:
        // The press that came with the double click must not open the link
        // a second time on its release.
        setFlags(LINKF_PRESSED | LINKF_DRAGARMED, false);
        Notify(NM_DBLCLK, 0);
        break;
    case Qt::RightButton:
        Notify(NM_RDBLCLK, 0);
        setFlags(LINKF_DBLCLK, true);
        break;
    case Qt::MiddleButton:
        Notify(LINKN_MDBLCLK, 0);
        setFlags(LINKF_DBLCLK, true);
        break;
    default:
        QWidget::mouseDoubleClickEvent(event);
    }
}

void ZEVAZAvedOvur::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && hasFocus()) {
        m_ptMessage = QCursor::pos();
        Launch();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZEVAZAvedOvur::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_ptMessage = QCursor::pos();
    Notify(NM_SETFOCUS, 0);
}

void ZEVAZAvedOvur::focusOutEvent(QFocusEvent*) {
    if (hasFlags(LINKF_MOUSEINSIDE)) {
        m_bTracking = false;
        m_hoverTimer.stop();
        setFlags(LINKF_PRESSED | LINKF_DRAGARMED | LINKF_MOUSEINSIDE, false);
    }
    update(); // also takes the focus rectangle away
    m_ptMessage = QCursor::pos();
    Notify(NM_KILLFOCUS, 0);
}

void ZEVAZAvedOvur::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    if (event->type() == QEvent::PaletteChange) {
        TakePaletteColours();
        update();
    }
    QWidget::changeEvent(event);
}

void ZEVAZAvedOvur::Open() {
    m_ptMessage = QCursor::pos();
    Launch();
}

void ZEVAZAvedOvur::Launch() {
    if (Notify(LINKN_OPEN, 1) == 0)
        return;
    // Only a link that something opened counts as visited.
    if (platform::OpenWebAddress(target())) {
        setFlags(LINKF_VISITED, true);
        update();
    }
}

void ZEVAZAvedOvur::StartDrag() {
    const bool right = hasFlags(LINKF_RIGHTDRAG);
    if (Notify(right ? LINKN_BEGINRDRAG : LINKN_BEGINDRAG, 1) == 0) {
        setFlags(LINKF_DRAGARMED | LINKF_RIGHTDRAG, false);
        return;
    }
    QPointer<ZEVAZAvedOvur> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(LinkMimeData(target(), kMaxDraggedUrl));
    const Qt::DropAction action = right
                                      ? drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
                                      : drag->exec(Qt::LinkAction);
    if (!self)
        return;
    Notify(right ? LINKN_ENDRDRAG : LINKN_ENDDRAG, dropEffect(action));
    setFlags(LINKF_PRESSED | LINKF_DRAGARMED | LINKF_MOUSEINSIDE | LINKF_RIGHTDRAG, false);
}
