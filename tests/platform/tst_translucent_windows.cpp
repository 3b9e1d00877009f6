// The drag picture on a real X display (Xvfb): opaque while no compositing manager
// runs, translucent while one does. The test plays the compositing manager by
// owning its selection.

#include "platform/drag_image.h"
#include "platform/image_list.h"
#include "platform/translucent_windows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QTest>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* xConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Owns the selection _NET_WM_CM_S<screen> with a window of its own for as long as
// it lives, as a compositing manager does.
class PretendedCompositingManager {
public:
    PretendedCompositingManager(xcb_connection_t* connection, int screen)
        : m_connection(connection) {
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen && roots.rem > 0; ++i)
            xcb_screen_next(&roots);
        if (roots.rem == 0)
            return;
        m_window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, roots.data->root, 0, 0, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr);
        if (atom) {
            xcb_set_selection_owner(connection, m_window, atom->atom, XCB_CURRENT_TIME);
            std::free(atom);
        }
        xcb_flush(connection);
    }
    ~PretendedCompositingManager() {
        if (m_window) {
            xcb_destroy_window(m_connection, m_window);
            xcb_flush(m_connection);
        }
    }
    PretendedCompositingManager(const PretendedCompositingManager&) = delete;
    PretendedCompositingManager& operator=(const PretendedCompositingManager&) = delete;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
};

// A picture whose right half is the mask colour (white): transparent in the list.
platform::ImageList pictureWithMaskedHalf() {
    QImage strip(40, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter(&strip).fillRect(0, 0, 20, 16, Qt::darkBlue);
    platform::ImageList images;
    images.create(strip, 40, Qt::white);
    return images;
}

} // namespace

class TranslucentWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(xConnection());
    }

    void displayNamesGiveTheirScreen_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("screen");
        QTest::newRow("display only") << QByteArray(":0") << 0;
        QTest::newRow("screen 1") << QByteArray(":99.1") << 1;
        QTest::newRow("host and screen") << QByteArray("host:1.2") << 2;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("no number after the dot") << QByteArray(":1.x") << 0;
        QTest::newRow("dot in the host name only") << QByteArray("a.b:3") << 0;
    }
    void displayNamesGiveTheirScreen() {
        QFETCH(QByteArray, name);
        QFETCH(int, screen);
        QCOMPARE(platform::screenOfDisplayName(name), screen);
    }

    void withoutACompositingManagerThePictureIsOpaque() {
        QVERIFY(!platform::translucentWindowsShown());
        const platform::ImageList images = pictureWithMaskedHalf();
        QVERIFY(platform::beginDragImage(images, 0, QPoint(0, 0)));
        QWidget* picture = platform::dragImageWindow();
        QVERIFY(picture);
        QVERIFY(!picture->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(picture->windowOpacity(), 1.0);
        const QImage shot = picture->grab().toImage();
        const QColor base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
        QCOMPARE(shot.pixelColor(30, 8).alpha(), 255);
        QCOMPARE(shot.pixelColor(30, 8).rgb(), base.rgb()); // the masked half: never black
        QCOMPARE(shot.pixelColor(5, 8).rgb(), QColor(Qt::darkBlue).rgb());
        platform::endDragImage();
    }

    void aCompositingManagerMakesItTranslucent() {
        {
            PretendedCompositingManager manager(xConnection(),
                                                platform::screenOfDisplayName(qgetenv("DISPLAY")));
            QVERIFY(platform::translucentWindowsShown());
            const platform::ImageList images = pictureWithMaskedHalf();
            QVERIFY(platform::beginDragImage(images, 0, QPoint(0, 0)));
            QWidget* picture = platform::dragImageWindow();
            QVERIFY(picture);
            QVERIFY(picture->testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(picture->windowOpacity() < 1.0);
            platform::endDragImage();
        }
        // The manager gone, its selection has no owner any more.
        QVERIFY(!platform::translucentWindowsShown());
    }
};

QTEST_MAIN(TranslucentWindowsTest)
#include "tst_translucent_windows.moc"
