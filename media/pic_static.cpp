#include "media/pic_static.h"

#include "media/dib.h"
#include "media/draw_dib.h"
#include "media/link_accessible.h"

#include <QKeyEvent>

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {

// Where a click on the picture leads until a banner names its own address: the
// Federal Ministry of Finance's page of the asset tables.
const char* const kPartnerUrl =
    "https://www.bundesfinanzministerium.de/Web/DE/Themen/Steuern/Steuerverwaltungu-Steuerrecht/"
    "Betriebspruefung/AfA_Tabellen/afa_tabellen.html";

} // namespace

CPicStatic::CPicStatic(const QString& text, QWidget* pParent)
    : QLabel(text, pParent), m_strURL(QString::fromLatin1(kPartnerUrl)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kEdge);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    InstallLinkAccessibility();
}

void CPicStatic::keyPressEvent(QKeyEvent* event) {
    if (!event->modifiers() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                                event->key() == Qt::Key_Space)) {
        activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

CPicStatic::~CPicStatic() {
    delete m_pBitmap;
}

void CPicStatic::SetBitmap(_TDIB* pBitmap) {
    delete m_pBitmap;
    m_pBitmap = pBitmap;
    update();
}

void CPicStatic::paintEvent(QPaintEvent* event) {
    if (!m_pBitmap) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.translate(contentsRect().topLeft());
    const RECT source{0, 0, m_pBitmap->m_nWidth, m_pBitmap->m_nHeight};
    // The picture's size, or less in proportion when the control is smaller.
    const QSize room = contentsRect().size();
    const int height = std::min(kPictureHeight, room.height());
    const int width = std::min(kPictureWidth * height / kPictureHeight, room.width());
    const RECT dest{0, 0, width, height};
    // Banner pictures have 8 or 24 bits: their rows are drawn straight from
    // the block, so nothing is kept between paints that could outlive it.
    DrawDIB(&painter, dest, source, m_pBitmap, SRCCOPY);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(0, 0, width, height).adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
