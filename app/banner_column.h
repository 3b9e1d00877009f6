#pragma once

#include "media/banner_pictures.h"
#include "text/string_tokenizer.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

class CPicStatic;
class QHelpEvent;
class QWidget;
class _TDIB;

// The banner column at the left of the main window: the picture, the rotation
// through the banner list "banner1.txt", the tooltip over the picture, the
// hand cursor and the click that opens the address of the banner shown. The
// window owns it as a child; it watches the window's own mouse and tooltip
// events, which the picture lets through.
class BannerColumn : public QObject {
    Q_OBJECT
public:
    // Sizes the picture so that its client area, inside its edge, is the
    // banner's size. `programDir` ends in '/'.
    BannerColumn(QWidget* window, CPicStatic* picture, std::string programDir);

    // Shows the first picture (null: none), puts up the tooltip over it, reads
    // the list and starts the rotation.
    void SetUp(std::unique_ptr<_TDIB> firstPicture);

    // The accepted lines of the list, in file order, and the next one to show.
    const StringArray& banners() const { return m_astrBanners; }
    int bannerIndex() const { return m_nBannerIndex; }
    // Where the window last saw the mouse, in its client coordinates.
    QPoint lastMouse() const { return m_ptLastMouse; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadBannerList();
    void ShowNextBanner();
    void OnTimer();
    void OnMouseMove(const QPoint& point);
    void OnSetCursor();
    void OnLButtonDown(const QPoint& point);
    void openShownAddress();
    // What screen readers read: the banner's tooltip, its address.
    void describePicture();
    bool showToolTip(const QHelpEvent& help);
    // A banner tooltip that is showing takes the text of the banner shown now.
    void followToolTip();

    QWidget* m_window;
    CPicStatic* m_picBanner;
    std::string m_programDir;
    QRect m_rcBanner; // the picture, in the window's client coordinates
    StringArray m_astrBanners;
    int m_nBannerIndex = 0;
    QPoint m_ptLastMouse;
    bool m_bToolTip = false; // the tooltip over the picture is set up
    QString m_strToolTip;
    QString m_strShownToolTip; // the tooltip last put on screen
    BannerPictures m_pictures;
    QTimer m_timer; // the next banner
};
