// The hyperlink control driven with real mouse and key events: what it opens,
// when it starts a drag, what it tells its parent and what the parent's answer
// changes.
#include "media/link_ctrl.h"
#include "platform/control_id.h"

#include "opened_urls.h"
#include "tests/support/recording_browser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <map>

namespace {

constexpr int kLinkId = 2000;
const char* const kUrl = "https://www.elster.de/";
// An address a shell would take apart.
const char* const kAddress = "https://www.elster.de/?a=1;b=$HOME&c='2'";

// The link's parent: records every notification and answers as told.
class LinkParent : public QWidget, public platform::MessageTarget {
public:
    std::vector<NMLINKCTRL> seen;
    std::map<unsigned, platform::LPARAM> answers{
        {LINKN_OPEN, 0}, {LINKN_BEGINDRAG, 0}, {LINKN_BEGINRDRAG, 0}};

    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        if (message != platform::WM_NOTIFY)
            return 0;
        auto* record = reinterpret_cast<NMLINKCTRL*>(lParam);
        if (static_cast<int>(wParam) != record->hdr.idFrom)
            qFatal("control id and record disagree");
        seen.push_back(*record);
        if (const auto answer = answers.find(record->hdr.code); answer != answers.end())
            record->lValue = answer->second;
        return 0;
    }
    int count(unsigned code) const {
        return static_cast<int>(std::count_if(
            seen.begin(), seen.end(), [code](const NMLINKCTRL& r) { return r.hdr.code == code; }));
    }
    std::vector<unsigned> codes() const {
        std::vector<unsigned> result;
        for (const NMLINKCTRL& record : seen)
            result.push_back(record.hdr.code);
        return result;
    }
};

// A mouse move with no button down, as the window system delivers it to a
// widget that tracks the mouse.
void hover(QWidget* widget, const QPoint& pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A double click as the window system delivers it: press, release, press,
// double click, release.
void doubleClick(QWidget* widget, Qt::MouseButton button, const QPoint& pos) {
    QTest::mouseClick(widget, button, {}, pos);
    QTest::mousePress(widget, button, {}, pos);
    QTest::mouseDClick(widget, button, {}, pos);
    QTest::mouseRelease(widget, button, {}, pos);
}

} // namespace

class TestLinkCtrl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressOutsideCaptionReleaseInsideOpens();
    void releaseOutsideOpensNothing();
    void dragThreshold_data();
    void dragThreshold();
    void rightPressArmsRightDrag();
    void rightClickThenPlainMoveStartsNoDrag();
    void doubleClickOpensOnce();
    void rightDoubleClick();
    void middleButton();
    void enterOpensOnlyWithFocus();
    void disabledLinkDoesNothing();
    void recordNamesLinkAndModifierKeys();
    void enterHoverLeave();
    void openingStartsRegisteredBrowserWithTheAddress();
    void execLineOfTheHandler_data();
    void execLineOfTheHandler();
    void nothingStartedIsNotVisited();
    void withoutBrowserTheDesktopOpensIt();
    void emptyUrlOpensTheCaption();
    void draggedData();
    void toolTipShowsItsText();
    void clickShowsTheFocusRectangle();

private:
    QPoint onCaption() const { return m_link->m_rcLink.center(); }
    QPoint offCaption() const { return QPoint(m_link->m_rcLink.right() + 20, 8); }
    bool shows(const QColor& colour);
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingBrowser> m_browser;
    std::unique_ptr<LinkParent> m_parent;
    ZEVAZAvedOvur* m_link = nullptr;
    QLineEdit* m_other = nullptr;
};

void TestLinkCtrl::init() {
    // No browser registered unless a test writes one.
    m_dir = std::make_unique<QTemporaryDir>();
    m_browser = std::make_unique<RecordingBrowser>(m_dir->path());

    m_parent = std::make_unique<LinkParent>();
    m_parent->resize(300, 60);
    m_link = new ZEVAZAvedOvur(m_parent.get());
    platform::setControlId(m_link, kLinkId);
    m_link->setGeometry(10, 10, 200, 24);
    m_link->SetCaption("AfA-Tabellen");
    m_link->SetURL(kUrl);
    m_other = new QLineEdit(m_parent.get());
    m_other->setGeometry(10, 36, 100, 20);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    m_link->repaint();
    QVERIFY(m_link->m_rcLink.width() > 20);
    m_parent->seen.clear();
}

void TestLinkCtrl::cleanup() {
    m_parent.reset();
    m_dir.reset();
}

bool TestLinkCtrl::shows(const QColor& colour) {
    const QImage image = m_link->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                return true;
    return false;
}

void TestLinkCtrl::pressOutsideCaptionReleaseInsideOpens() {
    QVERIFY(m_link->rect().contains(offCaption()));
    QTest::mousePress(m_link, Qt::LeftButton, {}, offCaption());
    QTest::mouseMove(m_link, offCaption() + QPoint(-40, 10));
    QTest::mouseRelease(m_link, Qt::LeftButton, {}, onCaption());
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
    QCOMPARE(m_parent->count(LINKN_BEGINDRAG), 0);
    QVERIFY(m_link->hasFocus());
    // The parent answered 0: nothing opened, and the link is not visited.
    QVERIFY(!(m_link->m_dwFlags & LINKF_VISITED));
}

void TestLinkCtrl::releaseOutsideOpensNothing() {
    QTest::mousePress(m_link, Qt::LeftButton, {}, offCaption());
    QTest::mouseRelease(m_link, Qt::LeftButton, {}, QPoint(m_link->width() + 5, 5));
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
    QCOMPARE(m_link->m_dwFlags & (LINKF_PRESSED | LINKF_DRAGARMED), 0u);
}

void TestLinkCtrl::dragThreshold_data() {
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<bool>("drags");
    const int d = QGuiApplication::styleHints()->startDragDistance();
    QTest::newRow("one pixel short both ways") << QPoint(d - 1, d - 1) << false;
    QTest::newRow("far enough right") << QPoint(d, 0) << true;
    QTest::newRow("far enough down") << QPoint(0, d) << true;
    QTest::newRow("far enough left and up") << QPoint(-d, -1) << true;
}

void TestLinkCtrl::dragThreshold() {
    QFETCH(QPoint, step);
    QFETCH(bool, drags);
    const QPoint start = onCaption();
    QTest::mousePress(m_link, Qt::LeftButton, {}, start);
    QVERIFY(m_link->m_dwFlags & LINKF_DRAGARMED);
    QTest::mouseMove(m_link, start + step);
    QCOMPARE(m_parent->count(LINKN_BEGINDRAG), drags ? 1 : 0);
    // The parent answered 0: the drag is off, and the release still opens.
    QCOMPARE(bool(m_link->m_dwFlags & LINKF_DRAGARMED), !drags);
    QTest::mouseRelease(m_link, Qt::LeftButton, {}, start + step);
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
    QCOMPARE(m_parent->count(LINKN_ENDDRAG), 0);
}

void TestLinkCtrl::rightPressArmsRightDrag() {
    const int d = QGuiApplication::styleHints()->startDragDistance();
    QTest::mousePress(m_link, Qt::RightButton, {}, onCaption());
    QVERIFY(m_link->m_dwFlags & LINKF_RIGHTDRAG);
    QTest::mouseMove(m_link, onCaption() + QPoint(d, 0));
    QCOMPARE(m_parent->count(LINKN_BEGINRDRAG), 1);
    QCOMPARE(m_parent->count(LINKN_BEGINDRAG), 0);
    QCOMPARE(m_link->m_dwFlags & (LINKF_RIGHTDRAG | LINKF_DRAGARMED), 0u);
    QTest::mouseRelease(m_link, Qt::RightButton, {}, onCaption() + QPoint(d, 0));
    QCOMPARE(m_parent->count(NM_RCLICK), 1);
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
}

void TestLinkCtrl::rightClickThenPlainMoveStartsNoDrag() {
    QTest::mouseClick(m_link, Qt::RightButton, {}, onCaption());
    hover(m_link, onCaption() + QPoint(30, 8));
    QCOMPARE(m_parent->count(LINKN_BEGINRDRAG), 0);
    QCOMPARE(m_parent->count(NM_RCLICK), 1);
}

void TestLinkCtrl::doubleClickOpensOnce() {
    doubleClick(m_link, Qt::LeftButton, onCaption());
    QCOMPARE(m_parent->count(NM_DBLCLK), 1);
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
}

void TestLinkCtrl::rightDoubleClick() {
    doubleClick(m_link, Qt::RightButton, onCaption());
    const auto codes = m_parent->codes();
    const auto rclick = std::find(codes.begin(), codes.end(), NM_RCLICK);
    const auto rdblclk = std::find(codes.begin(), codes.end(), NM_RDBLCLK);
    QCOMPARE(m_parent->count(NM_RCLICK), 1);
    QCOMPARE(m_parent->count(NM_RDBLCLK), 1);
    QVERIFY(rclick < rdblclk); // the first release clicks, the second does not
    QVERIFY(!(m_link->m_dwFlags & LINKF_DBLCLK));
}

void TestLinkCtrl::middleButton() {
    QTest::mouseClick(m_link, Qt::MiddleButton, {}, onCaption());
    QCOMPARE(m_parent->count(LINKN_MCLICK), 1);
    QVERIFY(m_link->hasFocus());
    m_parent->seen.clear();
    doubleClick(m_link, Qt::MiddleButton, onCaption());
    QCOMPARE(m_parent->count(LINKN_MCLICK), 1);
    QCOMPARE(m_parent->count(LINKN_MDBLCLK), 1);
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
    QCOMPARE(m_parent->count(LINKN_BEGINDRAG), 0);
}

void TestLinkCtrl::enterOpensOnlyWithFocus() {
    m_other->setFocus();
    m_parent->seen.clear();
    QTest::keyClick(m_link, Qt::Key_Return);
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
    m_link->setFocus();
    QCOMPARE(m_parent->count(NM_SETFOCUS), 1);
    QTest::keyClick(m_link, Qt::Key_Space);
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
    QTest::keyClick(m_link, Qt::Key_Return);
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
    QTest::keyClick(m_link, Qt::Key_Enter); // the keypad's Enter
    QCOMPARE(m_parent->count(LINKN_OPEN), 2);
    m_other->setFocus();
    QCOMPARE(m_parent->count(NM_KILLFOCUS), 1);
}

void TestLinkCtrl::disabledLinkDoesNothing() {
    QVERIFY(shows(m_link->m_crLink));
    m_link->setFocus();
    m_link->setEnabled(false);
    m_parent->seen.clear();
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    hover(m_link, onCaption() + QPoint(3, 3));
    QTest::keyClick(m_link, Qt::Key_Return);
    QCOMPARE(m_parent->count(LINKN_OPEN), 0);
    QCOMPARE(m_parent->count(LINKN_MOUSEENTER), 0);
    QVERIFY(shows(m_link->m_crDisabled));
    QVERIFY(!shows(m_link->m_crLink));
}

void TestLinkCtrl::recordNamesLinkAndModifierKeys() {
    QTest::mouseClick(m_link, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, onCaption());
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
    const NMLINKCTRL& open = m_parent->seen.back();
    QCOMPARE(open.hdr.hwndFrom, static_cast<QWidget*>(m_link));
    QCOMPARE(open.hdr.idFrom, kLinkId);
    QCOMPARE(open.lValue, platform::LPARAM(1)); // proposed; the parent answered 0
    // Either key and, without a key event to tell the side, the left one.
    QCOMPARE(open.dwKeys, 0x080u | 0x008u | 0x040u | 0x002u);
    QCOMPARE(open.pt, m_link->mapToGlobal(onCaption()));
}

void TestLinkCtrl::enterHoverLeave() {
    hover(m_link, onCaption());
    hover(m_link, onCaption() + QPoint(1, 0));
    QCOMPARE(m_parent->count(LINKN_MOUSEENTER), 1);
    QTRY_COMPARE(m_parent->count(LINKN_HOVER), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_link, &leave);
    QCOMPARE(m_parent->count(LINKN_MOUSELEAVE), 1);
    QVERIFY(!(m_link->m_dwFlags & LINKF_MOUSEINSIDE));
    QTest::qWait(500);
    QCOMPARE(m_parent->count(LINKN_HOVER), 1);
}

void TestLinkCtrl::openingStartsRegisteredBrowserWithTheAddress() {
    const QString script = m_browser->writeScript();
    QVERIFY(!script.isEmpty());
    m_browser->registerExec("\"" + script.toUtf8() + "\" %u");

    // An address that a shell would take apart: it arrives as one argument.
    m_link->SetURL("https://www.elster.de/?a=1;touch${IFS}x&b='2'");
    m_parent->answers[LINKN_OPEN] = 1;
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    QVERIFY(m_link->m_dwFlags & LINKF_VISITED);
    QTRY_COMPARE(m_browser->recordedArguments(),
                 QByteArray("[https://www.elster.de/?a=1;touch${IFS}x&b='2']"));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("x")))); // no shell ran
    QVERIFY(shows(m_link->m_crVisited));
}

void TestLinkCtrl::execLineOfTheHandler_data() {
    // {browser} stands for the quoted path of the recording browser. An empty result
    // means the handler could not be started and the desktop's opener got the
    // address.
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QByteArray>("arguments");
    const QByteArray a = kAddress;
    QTest::newRow("launcher with options and markers around the address")
        << QByteArray("{browser} run --branch=stable org.example.Web @@u %u @@")
        << "[run][--branch=stable][org.example.Web][@@u][" + a + "][@@]";
    QTest::newRow("quoted arguments with blanks")
        << QByteArray("{browser} \"--profile=Mein Profil\" \"\" %u")
        << "[--profile=Mein Profil][][" + a + "]";
    QTest::newRow("escapes inside quotes")
        << QByteArray(R"({browser} "a \"b\" \$HOME \`x\` c\\\\d" %u)")
        << "[a \"b\" $HOME `x` c\\d][" + a + "]";
    QTest::newRow("string escapes of the value")
        << QByteArray(R"({browser} "eins\szwei" drei\svier %u)")
        << "[eins zwei][drei][vier][" + a + "]";
    QTest::newRow("%U is the one address")
        << QByteArray("{browser} --new-window %U") << "[--new-window][" + a + "]";
    QTest::newRow("%f is the address too") << QByteArray("{browser} %f") << "[" + a + "]";
    QTest::newRow("inside an argument") << QByteArray("{browser} --url=%u") << "[--url=" + a + "]";
    QTest::newRow("other and deprecated field codes are dropped")
        << QByteArray("{browser} %i %c %k %d %D %n %N %v %m --x%k %u") << "[--x][" + a + "]";
    QTest::newRow("%% is a percent sign")
        << QByteArray("{browser} --zoom=100%% %u") << "[--zoom=100%][" + a + "]";
    QTest::newRow("no field code: the address comes last")
        << QByteArray("{browser} --new-tab") << "[--new-tab][" + a + "]";
    QTest::newRow("missing program") << QByteArray("/nonexistent/norvalo-web %u") << QByteArray();
    QTest::newRow("quote left open") << QByteArray("{browser} \"--profile %u") << QByteArray();
    QTest::newRow("no program, only a field code") << QByteArray("%u") << QByteArray();
}

void TestLinkCtrl::execLineOfTheHandler() {
    QFETCH(QByteArray, exec);
    QFETCH(QByteArray, arguments);
    const QString script = m_browser->writeScript();
    QVERIFY(!script.isEmpty());
    m_browser->registerExec(exec.replace("{browser}", "\"" + script.toUtf8() + "\""));
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    m_link->SetURL(kAddress);
    m_parent->answers[LINKN_OPEN] = 1;
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(m_link->m_dwFlags & LINKF_VISITED);
    if (arguments.isEmpty()) {
        QCOMPARE(opened.urls, QList<QUrl>{QUrl(QString::fromLatin1(kAddress))});
        QTest::qWait(200);
        QCOMPARE(m_browser->recordedArguments(), QByteArray());
    } else {
        QTRY_COMPARE(m_browser->recordedArguments(), arguments);
        QVERIFY(opened.urls.isEmpty());
    }
}

void TestLinkCtrl::nothingStartedIsNotVisited() {
    m_browser->registerExec("/nonexistent/norvalo-web %u");
    m_link->SetURL("norvalo-no-handler:x");
    m_parent->answers[LINKN_OPEN] = 1;
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    QCOMPARE(m_parent->count(LINKN_OPEN), 1);
    QVERIFY(!(m_link->m_dwFlags & LINKF_VISITED));
    QVERIFY(!shows(m_link->m_crVisited));
}

void TestLinkCtrl::withoutBrowserTheDesktopOpensIt() {
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    m_parent->answers[LINKN_OPEN] = 1;
    m_link->setFocus();
    QTest::keyClick(m_link, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(QString::fromLatin1(kUrl))});
    QVERIFY(m_link->m_dwFlags & LINKF_VISITED);
}

void TestLinkCtrl::emptyUrlOpensTheCaption() {
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    m_link->SetURL(nullptr);
    m_link->SetCaption("https://www.gesetze-im-internet.de/estg/__7.html");
    m_link->repaint();
    m_parent->answers[LINKN_OPEN] = 1;
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(opened.urls,
             QList<QUrl>{QUrl(QStringLiteral("https://www.gesetze-im-internet.de/estg/__7.html"))});
    QCOMPARE(m_link->target(), QStringLiteral("https://www.gesetze-im-internet.de/estg/__7.html"));
}

void TestLinkCtrl::draggedData() {
    const std::unique_ptr<QMimeData> data(LinkMimeData(QString::fromLatin1(kUrl), kMaxDraggedUrl));
    QCOMPARE(data->text(), QString::fromLatin1(kUrl));
    QCOMPARE(data->urls(), QList<QUrl>{QUrl(QString::fromLatin1(kUrl))});
    QCOMPARE(data->data(QString::fromLatin1(kUrlFormat)), QByteArray(kUrl, int(strlen(kUrl)) + 1));

    const QString longTarget = QStringLiteral("https://x.de/") + QString(5000, QLatin1Char('a'));
    const std::unique_ptr<QMimeData> cut(LinkMimeData(longTarget, kMaxDraggedUrl));
    const QByteArray bytes = cut->data(QString::fromLatin1(kUrlFormat));
    QCOMPARE(bytes.size(), kMaxDraggedUrl + 1);
    QCOMPARE(bytes.back(), '\0');
    QCOMPARE(bytes.left(kMaxDraggedUrl), longTarget.toUtf8().left(kMaxDraggedUrl));
}

void TestLinkCtrl::toolTipShowsItsText() {
    m_link->SetToolTipText("Die amtlichen AfA-Tabellen");
    QHelpEvent help(QEvent::ToolTip, onCaption(), m_link->mapToGlobal(onCaption()));
    QCoreApplication::sendEvent(m_link, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Die amtlichen AfA-Tabellen"));
    QToolTip::hideText();
    QCOMPARE(m_link->cursor().shape(), Qt::PointingHandCursor);
}

void TestLinkCtrl::clickShowsTheFocusRectangle() {
    m_other->setFocus();
    const QImage unfocused = m_link->grab().toImage();
    QTest::mouseClick(m_link, Qt::LeftButton, {}, onCaption());
    QVERIFY(m_link->hasFocus());
    const QImage focused = m_link->grab().toImage();
    // The frame runs along the caption box's edges; the caption stays as it was.
    const QRect frame = m_link->m_rcLink;
    int changed = 0;
    for (int x = frame.left(); x <= frame.right(); ++x)
        changed += (focused.pixel(x, frame.top()) != unfocused.pixel(x, frame.top())) +
                   (focused.pixel(x, frame.bottom()) != unfocused.pixel(x, frame.bottom()));
    QVERIFY2(changed > frame.width() / 2, qPrintable(QString::number(changed)));
    QCOMPARE(focused.copy(frame.adjusted(1, 1, -1, -1)),
             unfocused.copy(frame.adjusted(1, 1, -1, -1)));
}

QTEST_MAIN(TestLinkCtrl)
#include "tst_link_ctrl.moc"
