#include "app/banner_column.h"

#include "media/banner_list.h"
#include "media/dib.h"
#include "media/pic_static.h"
#include "platform/diagnostics.h"
#include "platform/open_web_address.h"
#include "platform/regular_file.h"
#include "text/system_info.h"

#include <QEvent>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <new>
#include <optional>

namespace {

constexpr int kFirstBannerDelayMs = 3000;
// A banner list is a few lines; a larger file is not one.
constexpr uint64_t kMaxBannerListBytes = 16u << 20;

// A display time as a timer takes it: a negative one wraps to the longest.
int timerInterval(long displayTime) {
    return displayTime < 0 || displayTime > INT_MAX ? INT_MAX : static_cast<int>(displayTime);
}

} // namespace

BannerColumn::BannerColumn(QWidget* window, CPicStatic* picture, std::string programDir)
    : QObject(window), m_window(window), m_picBanner(picture), m_programDir(std::move(programDir)) {
    // A window made small to fit a small screen gets a smaller picture, in
    // proportion, rather than one cut off at its bottom.
    const int room = m_window->height() - m_picBanner->y();
    const int height = std::clamp(room, 2 * CPicStatic::kEdge + 1,
                                  CPicStatic::kPictureHeight + 2 * CPicStatic::kEdge);
    const int pictureHeight = height - 2 * CPicStatic::kEdge;
    m_picBanner->resize(CPicStatic::kPictureWidth * pictureHeight / CPicStatic::kPictureHeight +
                            2 * CPicStatic::kEdge,
                        height);
    m_window->setMouseTracking(true); // the cursor follows every mouse move
    // Hover moves reach the window also over its controls: the pointer may
    // leave the banner straight onto one, which must not keep the hand cursor.
    m_window->setAttribute(Qt::WA_Hover);
    m_window->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BannerColumn::OnTimer);
    // The keyboard reaches the picture by Tab and opens it with Enter.
    m_picBanner->setFocusPolicy(Qt::TabFocus);
    connect(m_picBanner, &CPicStatic::activated, this, &BannerColumn::openShownAddress);
}

void BannerColumn::SetUp(std::unique_ptr<_TDIB> firstPicture) {
    m_rcBanner = m_picBanner->geometry();
    m_picBanner->SetBitmap(firstPicture.release());
    m_strToolTip = QStringLiteral("Bundesministerium der Finanzen: AfA-Tabellen");
    m_bToolTip = true;
    describePicture();
    LoadBannerList();
}

void BannerColumn::LoadBannerList() {
    const std::string path = m_programDir + "banner1.txt";
    if (!FileExists(path.c_str())) {
        qCInfo(lcBanner) << "no banner list" << path.c_str();
        return;
    }
    try {
        const std::optional<std::string> bytes =
            platform::ReadRegularFile(path.c_str(), kMaxBannerListBytes);
        if (!bytes) {
            qCInfo(lcBanner) << "banner list not read (not a regular file, unreadable or over"
                             << kMaxBannerListBytes << "bytes):" << path.c_str();
            return;
        }
        ParseBannerList(*bytes, m_astrBanners);
    } catch (const std::bad_alloc&) {
        qCInfo(lcBanner) << "no memory for the banner list" << path.c_str();
        return;
    }
    qCDebug(lcBanner) << m_astrBanners.size() << "banners in" << path.c_str();
    if (!m_astrBanners.empty())
        m_timer.start(kFirstBannerDelayMs);
}

void BannerColumn::ShowNextBanner() {
    const int count = static_cast<int>(m_astrBanners.size());
    if (count == 0)
        return;
    if (m_nBannerIndex < 0 || m_nBannerIndex >= count)
        m_nBannerIndex = 0;
    const BannerEntry banner = BannerEntryOf(m_astrBanners[static_cast<size_t>(m_nBannerIndex)]);

    std::string path = m_programDir;
    AddTrailingBackslash(path);
    path += banner.picture;
    // Anything but a regular file counts as missing: a FIFO would never answer.
    const BannerPictureFile picture =
        FileExists(path.c_str()) ? m_pictures.Picture(path) : BannerPictureFile{};
    if (picture.regularFile) {
        m_picBanner->SetBitmap(picture.hDIB ? new _TDIB(picture.hDIB) : nullptr);
        m_picBanner->m_strURL = QString::fromUtf8(banner.url);
        m_strToolTip = QString::fromUtf8(banner.toolTip);
        followToolTip();
        describePicture();
    } else {
        qCInfo(lcBanner) << "banner picture missing or not a regular file; the picture stays:"
                         << path.c_str();
    }
    if (count == 1)
        return;
    ++m_nBannerIndex;
    m_timer.start(timerInterval(banner.displayTime));
}

void BannerColumn::OnTimer() {
    m_timer.stop();
    ShowNextBanner();
}

bool BannerColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        return showToolTip(*static_cast<QHelpEvent*>(event));
    case QEvent::HoverMove:
        OnMouseMove(static_cast<QHoverEvent*>(event)->position().toPoint());
        return false;
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            OnLButtonDown(mouse->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The first press of a double click has opened the address; the
        // window would count the double click as one more press.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton &&
               m_rcBanner.contains(mouse->position().toPoint());
    }
    default:
        return false;
    }
}

bool BannerColumn::showToolTip(const QHelpEvent& help) {
    if (!m_bToolTip || !m_rcBanner.contains(help.pos()) || m_strToolTip.isEmpty())
        return false;
    QToolTip::showText(help.globalPos(), m_strToolTip, m_window, m_rcBanner);
    m_strShownToolTip = m_strToolTip;
    return true;
}

void BannerColumn::followToolTip() {
    if (!QToolTip::isVisible() || QToolTip::text() != m_strShownToolTip ||
        !m_rcBanner.contains(m_ptLastMouse))
        return;
    if (m_strToolTip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(m_window->mapToGlobal(m_ptLastMouse), m_strToolTip, m_window, m_rcBanner);
    m_strShownToolTip = m_strToolTip;
}

void BannerColumn::OnMouseMove(const QPoint& point) {
    m_ptLastMouse = point;
    OnSetCursor();
}

void BannerColumn::OnSetCursor() {
    if (m_rcBanner.contains(m_ptLastMouse))
        m_window->setCursor(Qt::PointingHandCursor);
    else
        m_window->unsetCursor();
}

void BannerColumn::OnLButtonDown(const QPoint& point) {
    if (m_rcBanner.contains(point))
        openShownAddress();
}

void BannerColumn::describePicture() {
    m_picBanner->setAccessibleName(m_strToolTip.isEmpty() ? m_picBanner->m_strURL : m_strToolTip);
    m_picBanner->setAccessibleDescription(m_picBanner->m_strURL);
}

void BannerColumn::openShownAddress() {
    // The list is a file anyone may have edited: only web addresses open.
    const QString& address = m_picBanner->m_strURL;
    if (platform::IsWebAddress(address))
        platform::OpenWebAddress(address);
    else
        qCInfo(lcBanner) << "banner address is not a web address, not opened:" << address;
}
