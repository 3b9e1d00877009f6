#include "app/banner_column.h"

#include "app/main_dialog.h"
#include "media/banner_list.h"
#include "media/dib.h"
#include "media/jpeg_to_dib.h"
#include "media/pic_static.h"
#include "platform/file.h"
#include "text/system_info.h"

#include <QDesktopServices>
#include <QUrl>

#include <climits>
#include <new>

StringArray g_astrBanners;
int g_nBannerIndex = 0;
QPoint g_ptLastMouse;

namespace {

constexpr int kFirstBannerDelayMs = 3000;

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
        platform::CFile file;
        if (!file.Open(path.c_str(), platform::CFile::modeRead))
            return;
        const uint64_t length = file.GetLength();
        if (length >= UINT_MAX)
            return;
        std::string bytes(static_cast<size_t>(length), '\0');
        bytes.resize(file.Read(bytes.data(), static_cast<unsigned>(length)));
        ParseBannerList(bytes, g_astrBanners);
    } catch (const platform::CFileException&) {
        return;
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
        CPicStatic* picture = pDlg->m_picBanner;
        picture->SetBitmap(nullptr);
        if (HGLOBAL hDIB = JpegFileToDIB(path.c_str()))
            picture->SetBitmap(new _TDIB(hDIB));
        picture->m_strURL = QString::fromUtf8(banner.url);
        pDlg->m_strBannerToolTip = QString::fromUtf8(banner.toolTip);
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
