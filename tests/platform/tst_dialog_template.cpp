#include "platform/control_id.h"
#include "platform/dialog_template.h"
#include "platform/drop_down_list.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class Recorder : public QDialog, public platform::MessageTarget {
public:
    unsigned lastMessage = 0;
    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        lastMessage = message;
        return static_cast<platform::LRESULT>(wParam) + lParam;
    }
};

} // namespace

class TestDialogTemplate : public QObject {
    Q_OBJECT
private slots:
    void convertsDialogUnits_data();
    void convertsDialogUnits();
    void baseUnitsFollowTheFont();
    void buildsControlsInPlace();
    void deliversMessagesToTheParent();
    void dropDownListOpensAtTheTemplateHeight_data();
    void dropDownListOpensAtTheTemplateHeight();
    void fontFollowsTheDesktopAndFitsTheScreen_data();
    void fontFollowsTheDesktopAndFitsTheScreen();
};

void TestDialogTemplate::convertsDialogUnits_data() {
    QTest::addColumn<QRect>("dialogUnits");
    QTest::addColumn<QRect>("pixels");
    // Base units 6 x 13: the classic 8-point dialog font at 96 dpi.
    QTest::newRow("origin") << QRect(0, 0, 4, 8) << QRect(0, 0, 6, 13);
    QTest::newRow("push button") << QRect(609, 325, 50, 14) << QRect(914, 528, 75, 23);
    QTest::newRow("rounded halves") << QRect(1, 1, 1, 1) << QRect(2, 2, 1, 1);
}

void TestDialogTemplate::convertsDialogUnits() {
    QFETCH(QRect, dialogUnits);
    QFETCH(QRect, pixels);
    QCOMPARE(platform::dialogUnitsToPixels(dialogUnits, {6, 13}), pixels);
}

void TestDialogTemplate::baseUnitsFollowTheFont() {
    QFont small(QStringLiteral("DejaVu Sans"), 8);
    QFont large(QStringLiteral("DejaVu Sans"), 16);
    const auto a = platform::dialogBaseUnits(small);
    const auto b = platform::dialogBaseUnits(large);
    QVERIFY(a.x > 0 && a.y > 0);
    QVERIFY(b.x > a.x);
    QVERIFY(b.y > a.y);
}

void TestDialogTemplate::buildsControlsInPlace() {
    static const platform::ControlTemplate controls[] = {
        {1, platform::ControlKind::DefaultPushButton, "Beenden", 100, 50, 40, 14, true},
        {-1, platform::ControlKind::Label, "Datum:", 10, 10, 30, 8, true},
        {7, platform::ControlKind::PushButton, "Versteckt", 10, 30, 40, 14, false},
    };
    const platform::DialogTemplate tmpl{"Titel", "DejaVu Sans", 8, 200, 100, controls};
    QDialog dialog;
    platform::buildDialog(&dialog, tmpl);
    dialog.show();

    const auto base = platform::dialogBaseUnits(dialog.font());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Titel"));
    QCOMPARE(dialog.size(), platform::dialogUnitsToPixels(QRect(0, 0, 200, 100), base).size());

    auto* ok = qobject_cast<QPushButton*>(platform::findControl(&dialog, 1));
    QVERIFY(ok);
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->geometry(), platform::dialogUnitsToPixels(QRect(100, 50, 40, 14), base));
    auto* hidden = platform::findControl(&dialog, 7);
    QVERIFY(hidden);
    QVERIFY(!hidden->isVisible());
    QVERIFY(!platform::findControl(&dialog, -1)); // unnamed controls are not looked up
    QVERIFY(!platform::findControl(&dialog, 99));
}

void TestDialogTemplate::deliversMessagesToTheParent() {
    Recorder parent;
    auto* child = new QLabel(&parent);
    QCOMPARE(platform::sendMessageToParent(child, WM_DBCOMBO_SELCHANGED, 40, 2), 42);
    QCOMPARE(parent.lastMessage, 0x403u);

    QDialog plain;
    auto* orphanChild = new QLabel(&plain);
    QCOMPARE(platform::sendMessageToParent(orphanChild, WM_DBCOMBO_SELCHANGED, 1, 1), 0);
    QLabel noParent;
    QCOMPARE(platform::sendMessageToParent(&noParent, WM_DBCOMBO_SELCHANGED, 1, 1), 0);
}

void TestDialogTemplate::dropDownListOpensAtTheTemplateHeight_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("longest");
    QTest::newRow("many entries: the template's height") << 200 << QString();
    QTest::newRow("few entries: as high as they need") << 3 << QString();
    QTest::newRow("a long entry: wider as far as it needs")
        << 200 << QStringLiteral("Betriebs- und Geschäftsausstattung, sonstige");
}

// The template's 120 dialog units hold the box and its opened list.
void TestDialogTemplate::dropDownListOpensAtTheTemplateHeight() {
    QFETCH(int, entries);
    QFETCH(QString, longest);
    static const platform::ControlTemplate controls[] = {
        {5, platform::ControlKind::SortedDropDownList, "", 10, 10, 60, 120, true},
    };
    const platform::DialogTemplate tmpl{"Titel", "DejaVu Sans", 8, 200, 200, controls};
    QDialog dialog;
    platform::buildDialog(&dialog, tmpl);
    auto* combo = qobject_cast<platform::DropDownList*>(platform::findControl(&dialog, 5));
    QVERIFY(combo);
    for (int i = 0; i < entries; ++i)
        combo->addItem(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    if (!longest.isEmpty())
        combo->addItem(longest);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(combo, Qt::LeftButton);
    QTRY_VERIFY(combo->view()->isVisible());
    QAbstractItemView* list = combo->view();
    const QRect popup = list->window()->geometry();
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const auto base = platform::dialogBaseUnits(dialog.font());
    const int templateHeight = platform::dialogUnitsToPixels(QRect(10, 10, 60, 120), base).height();
    QCOMPARE(combo->droppedHeight(), templateHeight);
    QCOMPARE(popup.top(), box.bottom() + 1);
    QCOMPARE(popup.left(), box.left());
    if (entries > 100) {
        QCOMPARE(popup.height(), templateHeight - box.height());
        QVERIFY(list->verticalScrollBar()->isVisible());
    } else {
        QVERIFY(popup.height() < templateHeight - box.height());
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QCOMPARE(list->indexAt(list->viewport()->rect().bottomLeft() - QPoint(0, 1)).row(),
                 entries - 1); // the last row is in view
    }
    if (longest.isEmpty()) {
        QCOMPARE(popup.width(), box.width());
    } else {
        QVERIFY(popup.width() > box.width());
        QVERIFY(list->sizeHintForColumn(0) <= list->viewport()->width());
        QVERIFY(list->sizeHintForColumn(0) + 20 > list->viewport()->width()); // no wider
    }
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
}

void TestDialogTemplate::fontFollowsTheDesktopAndFitsTheScreen_data() {
    QTest::addColumn<double>("desktop"); // point size
    QTest::addColumn<QSize>("available");
    QTest::addColumn<bool>("scaledDown");
    QTest::newRow("8 pt on a large screen") << 8.0 << QSize(3000, 2000) << false;
    QTest::newRow("14 pt on a large screen") << 14.0 << QSize(3000, 2000) << false;
    QTest::newRow("14 pt at 2x on 1600 x 1000") << 14.0 << QSize(800, 470) << true;
    QTest::newRow("10 pt on a small screen") << 10.0 << QSize(640, 400) << true;
    QTest::newRow("a screen too small for any size") << 10.0 << QSize(100, 80) << true;
}

// The dialog font takes the desktop's size, or the largest half point below
// it whose window fits the screen's free area.
void TestDialogTemplate::fontFollowsTheDesktopAndFitsTheScreen() {
    QFETCH(double, desktop);
    QFETCH(QSize, available);
    QFETCH(bool, scaledDown);
    const platform::DialogTemplate tmpl{"Titel", "DejaVu Sans", 8, 667, 346, {}};
    QFont desktopFont(QStringLiteral("DejaVu Sans"));
    desktopFont.setPointSizeF(desktop);
    const QFont font = platform::dialogFontFor(tmpl, desktopFont, available);
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSizeF() < desktop, scaledDown);
    const auto windowAt = [&tmpl](double size) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(size);
        return platform::dialogUnitsToPixels(QRect(0, 0, tmpl.width, tmpl.height),
                                             platform::dialogBaseUnits(f))
            .size();
    };
    const QSize window = windowAt(font.pointSizeF());
    const bool fits = window.width() < available.width() && window.height() < available.height();
    if (font.pointSizeF() > platform::kSmallestDialogPointSize)
        QVERIFY2(fits, qPrintable(QStringLiteral("%1 pt: %2 x %3")
                                      .arg(font.pointSizeF())
                                      .arg(window.width())
                                      .arg(window.height())));
    if (scaledDown && font.pointSizeF() > platform::kSmallestDialogPointSize) {
        // Half a point more would not fit.
        const QSize larger = windowAt(font.pointSizeF() + 0.5);
        QVERIFY(larger.width() + 16 > available.width() ||
                larger.height() + 48 > available.height());
    }
}

QTEST_MAIN(TestDialogTemplate)
#include "tst_dialog_template.moc"
