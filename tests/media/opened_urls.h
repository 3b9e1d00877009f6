#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's opener while it is registered for a scheme
// (QDesktopServices::setUrlHandler(scheme, &opened, "open")): it only writes
// down what it was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
