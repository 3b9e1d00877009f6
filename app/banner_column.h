#pragma once

#include "text/string_tokenizer.h"

#include <QPoint>

class CRERIvodizozid;
class QString;

// The banner rotation, process-wide: the accepted lines of "banner1.txt" in
// file order, the index of the next one to show, and where the main window
// last saw the mouse (client coordinates).
extern StringArray g_astrBanners;
extern int g_nBannerIndex;
extern QPoint g_ptLastMouse;

// Reads the banner list from the program directory and, when it names any
// banner, starts the rotation (the first step after 3000 ms).
void LoadBannerList(CRERIvodizozid* pDlg);

// Shows the next banner of the list and starts the timer for the one after.
void ShowNextBanner(CRERIvodizozid* pDlg);

// Opens a banner's address in the desktop's browser. Only web addresses
// (http, https) are opened: the list is a file anyone may have edited.
void OpenBannerAddress(const QString& address);
