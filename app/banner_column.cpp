#include "app/banner_column.h"

#include "app/main_dialog.h"
#include "media/banner_list.h"
#include "media/banner_pictures.h"
#include "media/dib.h"
#include "media/pic_static.h"
#include "platform/regular_file.h"
#include "text/system_info.h"

#include <QDesktopServices>
#include <QUrl>

#include <climits>
#include <new>
#include <optional>

StringArray g_astrBanners;
int g_nBannerIndex = 0;
QPoint g_ptLastMouse;

namespace {

constexpr int kFirstBannerDelayMs = 3000;
// A banner list is a few lines; a larger file is not one.
constexpr uint64_t kMaxBannerListBytes = 16u << 20;

// A display time as a timer takes it: a negative one wraps to the longest.
int timerInterval(long displayTime) {
    return displayTime < 0 || displayTime > INT_MAX ? INT_MAX : static_cast<int>(displayTime);
}

} // namespace

void LoadBannerList(CRERIvodizozid* pDlg) {
    const std::string path = pDlg->m_paths.programDir + "banner1.txt";
    if (!FileExists(path.c_str()))
        return;
    try {
        const std::optional<std::string> bytes =
            platform::ReadRegularFile(path.c_str(), kMaxBannerListBytes);
        if (!bytes)
            return;
        ParseBannerList(*bytes, g_astrBanners);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!g_astrBanners.empty())
        pDlg->m_bannerTimer.start(kFirstBannerDelayMs);
}

void ShowNextBanner(CRERIvodizozid* pDlg) {
    const int count = static_cast<int>(g_astrBanners.size());
    if (count == 0)
        return;
    if (g_nBannerIndex < 0 || g_nBannerIndex >= count)
        g_nBannerIndex = 0;
    const BannerEntry banner = BannerEntryOf(g_astrBanners[static_cast<size_t>(g_nBannerIndex)]);

    std::string path = pDlg->m_paths.programDir;
    AddTrailingBackslash(path);
    path += banner.picture;
    if (FileExists(path.c_str())) {
        // Anything but a regular file counts as missing: a FIFO would never answer.
        const BannerPictureFile picture = pDlg->m_bannerPictures.Picture(path);
        if (picture.regularFile) {
            CPicStatic* shown = pDlg->m_picBanner;
            shown->SetBitmap(picture.hDIB ? new _TDIB(picture.hDIB) : nullptr);
            shown->m_strURL = QString::fromUtf8(banner.url);
            pDlg->m_strBannerToolTip = QString::fromUtf8(banner.toolTip);
            pDlg->followBannerToolTip();
        }
    }
    if (count == 1)
        return;
    ++g_nBannerIndex;
    pDlg->m_bannerTimer.start(timerInterval(banner.displayTime));
}

void OpenBannerAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}
