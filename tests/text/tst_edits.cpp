// The date and amount fields, driven with real key presses and focus changes.
#include "platform/clock.h"
#include "platform/messages.h"
#include "text/date_edit.h"
#include "text/integer_edit.h"
#include "text/number_format.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// A parent that records the messages its controls send it.
class RecordingDialog : public QDialog, public platform::MessageTarget {
public:
    struct Message {
        unsigned message;
        platform::WPARAM wParam;
        platform::LPARAM lParam;
    };
    std::vector<Message> messages;

    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
};

std::time_t noonOf(int year, int month, int day) {
    return *platform::makeLocalTime(year, month, day, 12, 0, 0, -1);
}

} // namespace

class TestEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dateFieldRewritesOnFocusLoss_data();
    void dateFieldRewritesOnFocusLoss();
    void dateFieldFiltersKeys_data();
    void dateFieldFiltersKeys();
    void dateFieldNotifiesEvenWhenUnchanged();

    void amountFieldRewritesOnFocusLoss_data();
    void amountFieldRewritesOnFocusLoss();
    void unchangedAmountIsNotSetAgain();
    void amountFieldFiltersKeys_data();
    void amountFieldFiltersKeys();
    void leaveMessageNamesTheNextWindow();

    void pasteGoesThroughTheFilter_data();
    void pasteGoesThroughTheFilter();
    void controlASelectsAll();
    void dropIsTakenOnlyWhenTheFilterTakesAll_data();
    void dropIsTakenOnlyWhenTheFilterTakesAll();

private:
    void leaveField(QLineEdit* field);
    platform::Edit* field(const QString& name) const;
    void pasteByContextMenu(platform::Edit* edit);

    RecordingDialog* m_dialog = nullptr;
    CDBDateEdit* m_date = nullptr;
    CIntegerEdit* m_amount = nullptr;
    QLineEdit* m_other = nullptr;
};

void TestEdits::initTestCase() {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    platform::setNowForTesting(noonOf(2026, 9, 17));
}

void TestEdits::init() {
    qputenv("LC_ALL", "de_DE.UTF-8");
    ResetCachedDecimalSeparatorForTesting();
    m_dialog = new RecordingDialog;
    m_date = new CDBDateEdit(m_dialog);
    m_amount = new CIntegerEdit(m_dialog);
    m_amount->m_nDecimals = 2;
    m_other = new QLineEdit(m_dialog);
    m_date->move(0, 0);
    m_amount->move(0, 30);
    m_other->move(0, 60);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestEdits::cleanup() {
    delete m_dialog;
    m_dialog = nullptr;
}

void TestEdits::leaveField(QLineEdit* field) {
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    m_other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
}

void TestEdits::dateFieldRewritesOnFocusLoss_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing typed is today") << ""
                                            << "17.09.2026";
    QTest::newRow("day and month") << "0503"
                                   << "05.03.2026";
    QTest::newRow("six digits") << "050306"
                                << "05.03.2006";
    QTest::newRow("eight digits") << "05032006"
                                  << "05.03.2006";
    QTest::newRow("short parts") << "5.3.2006"
                                 << "05.03.2006";
    QTest::newRow("two-digit year") << "1.7.19"
                                    << "01.07.2019";
    QTest::newRow("day and month only") << "5.3"
                                        << "05.03.2026";
    QTest::newRow("no year after the point") << "15.8."
                                             << "15.08.2026";
    // What is no date stays as typed, for the user to mend.
    QTest::newRow("day beyond the month stays") << "31.4.2006"
                                                << "31.4.2006";
    QTest::newRow("month 13 stays") << "5.13.2006"
                                    << "5.13.2006";
    QTest::newRow("year before 1950 stays") << "01.01.1900"
                                            << "01.01.1900";
}

// Leaving the field and Enter in it take the typed date alike.
void TestEdits::dateFieldRewritesOnFocusLoss() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    for (const bool enter : {false, true}) {
        m_date->setFocus();
        QTRY_VERIFY(m_date->hasFocus());
        QTest::keyClick(m_date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_date, Qt::Key_Delete);
        QTest::keyClicks(m_date, typed);
        QCOMPARE(m_date->text(), typed);
        if (enter)
            QTest::keyClick(m_date, Qt::Key_Return);
        else
            leaveField(m_date);
        QCOMPARE(m_date->text(), shown);
    }
}

void TestEdits::dateFieldFiltersKeys_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits and points") << "01.07.2006"
                                       << "01.07.2006";
    QTest::newRow("letters are dropped") << "1a2"
                                         << "12";
    QTest::newRow("slash is dropped") << "1/2"
                                      << "12";
    QTest::newRow("dollar types: it shares the code of Home") << "1$"
                                                              << "1$";
    QTest::newRow("hyphen types: it shares the code of Insert") << "1-"
                                                                << "1-";
    QTest::newRow("comma is dropped") << "1,2"
                                      << "12";
}

void TestEdits::dateFieldFiltersKeys() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_date->setFocus();
    QTest::keyClicks(m_date, typed);
    QCOMPARE(m_date->text(), kept);
}

void TestEdits::dateFieldNotifiesEvenWhenUnchanged() {
    m_date->setFocus();
    QTest::keyClicks(m_date, "05.03.2006");
    QSignalSpy changed(m_date, &platform::Edit::changed);
    leaveField(m_date);
    QCOMPARE(m_date->text(), QStringLiteral("05.03.2006"));
    QCOMPARE(changed.count(), 1);
}

void TestEdits::amountFieldRewritesOnFocusLoss_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("allowEmpty");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty becomes zero") << "" << 2 << false << "0,00";
    QTest::newRow("empty may stay empty") << "" << 2 << true << "";
    QTest::newRow("comma") << "1234,5" << 2 << false << "1234,50";
    QTest::newRow("point") << "1234.5" << 2 << false << "1234,50";
    QTest::newRow("integer") << "7" << 2 << false << "7,00";
    QTest::newRow("negative") << "-5" << 2 << false << "-5,00";
    QTest::newRow("half rounds up") << "1,1250" << 2 << false << "1,13";
    QTest::newRow("held below half") << "2,6750" << 2 << false << "2,67";
    QTest::newRow("German thousands and cents") << "1.234,56" << 2 << false << "1234,56";
    QTest::newRow("lone point before three digits groups") << "1.234" << 2 << false << "1234,00";
    QTest::newRow("lone point before two digits") << "1234.56" << 2 << false << "1234,56";
    QTest::newRow("lone comma before two digits") << "1234,56" << 2 << false << "1234,56";
    QTest::newRow("English thousands and cents") << "1,234.56" << 2 << false << "1234,56";
    QTest::newRow("broken group stays as typed") << "1.23.4" << 2 << false << "1.23.4";
    QTest::newRow("broken group before cents stays") << "12.34,5" << 2 << false << "12.34,5";
    QTest::newRow("trailing dollar dropped") << "12$" << 2 << false << "12,00";
    QTest::newRow("leading dollar reads as zero") << "$12" << 2 << false << "0,00";
    QTest::newRow("no places rounds half up") << "2.5" << 0 << false << "3";
}

void TestEdits::amountFieldRewritesOnFocusLoss() {
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    QFETCH(bool, allowEmpty);
    QFETCH(QString, shown);
    m_amount->m_nDecimals = decimals;
    m_amount->m_bAllowEmpty = allowEmpty;
    m_amount->setFocus();
    QTRY_VERIFY(m_amount->hasFocus());
    QTest::keyClicks(m_amount, typed);
    QCOMPARE(m_amount->text(), typed);
    leaveField(m_amount);
    QCOMPARE(m_amount->text(), shown);
}

void TestEdits::unchangedAmountIsNotSetAgain() {
    m_amount->setFocus();
    QTest::keyClicks(m_amount, "1234,50");
    QSignalSpy changed(m_amount, &platform::Edit::changed);
    leaveField(m_amount);
    QCOMPARE(m_amount->text(), QStringLiteral("1234,50"));
    QCOMPARE(changed.count(), 0);
}

void TestEdits::amountFieldFiltersKeys_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("letters and slash dropped") << 2 << true << "1a/e2"
                                               << "12";
    QTest::newRow("separator and dollar type") << 2 << true << "1,5$"
                                               << "1,5$";
    QTest::newRow("no separator without places") << 0 << true << "1,5"
                                                 << "15";
    QTest::newRow("point still types without places") << 0 << true << "1.5"
                                                      << "1.5";
    QTest::newRow("minus") << 2 << true << "-5"
                           << "-5";
    QTest::newRow("no minus when negatives are off") << 2 << false << "-5"
                                                     << "5";
}

void TestEdits::amountFieldFiltersKeys() {
    QFETCH(int, decimals);
    QFETCH(bool, allowNegative);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_amount->m_nDecimals = decimals;
    m_amount->m_bAllowNegative = allowNegative;
    m_amount->setFocus();
    QTest::keyClicks(m_amount, typed);
    QCOMPARE(m_amount->text(), kept);
}

void TestEdits::leaveMessageNamesTheNextWindow() {
    m_amount->setFocus();
    QTRY_VERIFY(m_amount->hasFocus());
    QTest::keyClicks(m_amount, "12");

    // Insert shares its code with '-': dropped when negatives are off,
    // while Backspace and the arrows still edit.
    m_amount->m_bAllowNegative = false;
    QTest::keyClick(m_amount, Qt::Key_Left);
    QTest::keyClick(m_amount, Qt::Key_Backspace);
    QCOMPARE(m_amount->text(), QStringLiteral("2"));

    m_dialog->messages.clear();
    m_other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_other->hasFocus());
    QCOMPARE(m_dialog->messages.size(), size_t(1));
    const auto& message = m_dialog->messages.front();
    QCOMPARE(message.message, 0x404u);
    QCOMPARE(message.wParam, reinterpret_cast<platform::WPARAM>(m_other));
    QCOMPARE(message.lParam, reinterpret_cast<platform::LPARAM>(m_amount));
    QCOMPARE(m_amount->text(), QStringLiteral("2,00"));
}

platform::Edit* TestEdits::field(const QString& name) const {
    if (name == QLatin1String("date"))
        return m_date;
    return m_amount;
}

void TestEdits::pasteByContextMenu(platform::Edit* edit) {
    // A right click through the window, as the windowing system delivers it,
    // opens the field's menu; its "Einfügen" is then clicked.
    const QPoint inField = edit->mapTo(m_dialog, edit->rect().center());
    QTest::mouseClick(m_dialog->windowHandle(), Qt::RightButton, {}, inField);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(pasteText))
            paste = action;
    }
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestEdits::pasteGoesThroughTheFilter_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("kept");

    for (const char* way : {"Ctrl+V", "Shift+Insert", "menu"}) {
        QTest::addRow("date, a date, %s", way) << "date" << way << "01.07.2006"
                                               << "01.07.2006";
        QTest::addRow("date, letters and slashes dropped, %s", way)
            << "date" << way << "am 1/7/2006!"
            << "172006!";
        QTest::addRow("amount, German amount, %s", way) << "amount" << way << "1.234,56"
                                                        << "1.234,56";
        QTest::addRow("amount, an address keeps only what types, %s", way)
            << "amount" << way << "https://example.org/?a=1"
            << ".1";
        QTest::addRow("amount, line breaks and tabs dropped, %s", way)
            << "amount" << way << "12\n3\t4"
            << "1234";
    }
}

void TestEdits::pasteGoesThroughTheFilter() {
    QFETCH(QString, fieldName);
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, kept);
    platform::Edit* edit = field(fieldName);
    QApplication::clipboard()->setText(clipboard);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    if (way == QLatin1String("Ctrl+V"))
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    else if (way == QLatin1String("Shift+Insert"))
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    else
        pasteByContextMenu(edit);
    QCOMPARE(edit->text(), kept);
}

void TestEdits::controlASelectsAll() {
    for (platform::Edit* edit :
         {static_cast<platform::Edit*>(m_date), static_cast<platform::Edit*>(m_amount)}) {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "1234");
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("1234"));
        QTest::keyClicks(edit, "5");
        QCOMPARE(edit->text(), QStringLiteral("5"));
    }
}

void TestEdits::dropIsTakenOnlyWhenTheFilterTakesAll_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("taken");

    QTest::newRow("link on the amount") << "amount"
                                        << "https://www.elster.de/" << true << false;
    QTest::newRow("link on the date") << "date"
                                      << "https://www.elster.de/" << true << false;
    QTest::newRow("link of digits only on the amount") << "amount"
                                                       << "1234" << true << false;
    QTest::newRow("amount on the amount") << "amount"
                                          << "1.234,56" << false << true;
    QTest::newRow("words on the amount") << "amount"
                                         << "12 EUR" << false << false;
    QTest::newRow("date on the date") << "date"
                                      << "05.03.2006" << false << true;
    QTest::newRow("slashed date on the date") << "date"
                                              << "5/3/2006" << false << false;
}

void TestEdits::dropIsTakenOnlyWhenTheFilterTakesAll() {
    QFETCH(QString, fieldName);
    QFETCH(QString, dropped);
    QFETCH(bool, link);
    QFETCH(bool, taken);
    platform::Edit* edit = field(fieldName);
    QMimeData data;
    data.setText(dropped);
    if (link)
        data.setUrls({QUrl(dropped)});

    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(edit, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(edit, &move);
    QCOMPARE(move.isAccepted(), taken);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), taken ? dropped : QString());
}

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"
