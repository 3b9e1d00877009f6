// The platform list control: rows, texts on demand, state bits and their
// notifications, rectangles, sub-item hit test, column order and ensure-visible.

#include "platform/list_ctrl.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Answers texts on demand and records the state changes it is told about.
class RecordingList : public platform::ListCtrl {
public:
    std::vector<platform::ListItemChange> changes;
    void onItemChanged(const platform::ListItemChange& change) override {
        changes.push_back(change);
    }

protected:
    QString callbackText(int row, int, int bufferSize) const override {
        QString text = QStringLiteral("Zeile %1 ").arg(row) + QString(300, QLatin1Char('x'));
        return bufferSize > 0 ? text.left(bufferSize - 1) : text;
    }
};

platform::ListItem callbackRow(std::intptr_t data, int indent) {
    platform::ListItem item;
    item.textCallback = true;
    item.data = data;
    item.indent = indent;
    return item;
}

} // namespace

class ListCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void textsOnDemandAndStoredTexts() {
        RecordingList list;
        list.insertColumn(0, QStringLiteral("Tree"), Qt::AlignRight);
        list.insertItem(0, callbackRow(7, 2));
        QCOMPARE(list.itemText(0, 0).left(8), QStringLiteral("Zeile 0 "));
        QCOMPARE(list.itemText(0, 0, 260).size(), 259);
        QCOMPARE(list.itemData(0), 7);
        QCOMPARE(list.itemIndent(0), 2);
        list.setItemText(0, 0, QStringLiteral("fest"));
        QCOMPARE(list.itemText(0, 0), QStringLiteral("fest"));
        QCOMPARE(list.columnFormat(0), Qt::AlignLeft); // the first column stays left-aligned
    }

    void insertingPastTheEndAppendsAndBadRowsAreIgnored() {
        platform::ListCtrl list;
        list.insertColumn(0, QStringLiteral("A"), Qt::AlignLeft);
        QCOMPARE(list.insertItem(5, QStringLiteral("a")), 0);
        QCOMPARE(list.insertItem(5, QStringLiteral("b")), 1);
        QCOMPARE(list.insertItem(0, QStringLiteral("c")), 0);
        QCOMPARE(list.itemText(2, 0), QStringLiteral("b"));
        QVERIFY(!list.deleteItem(3));
        QVERIFY(!list.setItemIndent(-1, 2));
        QCOMPARE(list.itemData(9), 0);
    }

    void stateChangesAreReportedButRemovalsAreNot() {
        RecordingList list;
        list.setSingleSelection(false);
        list.insertColumn(0, QStringLiteral("A"), Qt::AlignLeft);
        for (int i = 0; i < 4; ++i)
            list.insertItem(i, callbackRow(i, 1));
        list.setItemState(1, platform::kStateSelected, platform::kStateSelected);
        list.setItemState(3, platform::kStateSelected | platform::kStateFocused,
                          platform::kStateSelected | platform::kStateFocused);
        QCOMPARE(list.nextSelectedItem(-1), 1);
        QCOMPARE(list.nextSelectedItem(1), 3);
        QCOMPARE(list.nextSelectedItem(3), -1);
        QCOMPARE(list.itemState(3, ~0u), platform::kStateSelected | platform::kStateFocused);
        QVERIFY(!list.changes.empty());
        for (const auto& change : list.changes)
            QVERIFY(change.changed & platform::kChangedState);
        QCOMPARE(list.changes.back().row, 3);

        list.setItemState(2, platform::kStateDropHilited, platform::kStateDropHilited);
        QCOMPARE(list.changes.back().row, 2);
        QCOMPARE(list.changes.back().newState & platform::kStateDropHilited,
                 platform::kStateDropHilited);
        QCOMPARE(list.changes.back().oldState & platform::kStateDropHilited, 0u);

        list.changes.clear();
        list.deleteItem(1);
        QVERIFY(list.changes.empty());
        QCOMPARE(list.nextSelectedItem(-1), 2); // the former row 3
        list.setItemState(-1, 0, platform::kStateSelected);
        QCOMPARE(list.nextSelectedItem(-1), -1);
    }

    void rectanglesAndSubItemHitTest() {
        platform::ListCtrl list;
        list.resize(300, 200);
        list.insertColumn(0, QStringLiteral("A"), Qt::AlignLeft);
        list.insertColumn(1, QStringLiteral("B"), Qt::AlignRight);
        list.setListColumnWidth(0, 100);
        list.setListColumnWidth(1, 60);
        for (int i = 0; i < 3; ++i)
            list.insertItem(i, callbackRow(i, i));
        list.show();
        const int h = list.itemHeight();
        QRect bounds;
        QVERIFY(list.itemRect(1, platform::ItemRectKind::Bounds, bounds));
        QCOMPARE(bounds, QRect(0, h, 160, h));
        QRect label;
        list.itemRect(2, platform::ItemRectKind::Label, label);
        QCOMPARE(label.left(), 0); // without pictures the indent takes no room
        QCOMPARE(label.right(), 99);

        platform::ListHitTestInfo hit = list.subItemHitTest(QPoint(120, h + 2));
        QCOMPARE(hit.row, 1);
        QCOMPARE(hit.subItem, 1);
        hit = list.subItemHitTest(QPoint(20, 2 * h + 2));
        QCOMPARE(hit.row, 2);
        QCOMPARE(hit.subItem, 0);
        QCOMPARE(hit.flags, unsigned(platform::kHitOnLabel));
        hit = list.subItemHitTest(QPoint(20, 3 * h + 2)); // below the last row
        QCOMPARE(hit.row, -1);
        hit = list.subItemHitTest(QPoint(200, 2)); // right of the last column
        QCOMPARE(hit.row, -1);

        QVERIFY(list.setColumnOrderArray({1, 0}));
        QCOMPARE(list.orderToIndex(0), 1);
        QCOMPARE(list.orderToIndex(2), -1);
        QCOMPARE(list.subItemHitTest(QPoint(20, 2)).subItem, 1);
    }

    void ensureVisibleScrollsOnlyAsFarAsNeeded() {
        platform::ListCtrl list;
        list.insertColumn(0, QStringLiteral("A"), Qt::AlignLeft);
        for (int i = 0; i < 50; ++i)
            list.insertItem(i, QStringLiteral("z"));
        const int h = list.itemHeight();
        list.resize(200, 200);
        list.show();
        const int page = list.viewport()->height() / h;
        const bool partialRow = list.viewport()->height() % h != 0;
        QVERIFY(list.ensureVisible(30, false));
        QCOMPARE(list.topIndex(), 30 - page + 1);
        QVERIFY(list.ensureVisible(2, true));
        QCOMPARE(list.topIndex(), 2);
        if (partialRow) {
            list.ensureVisible(2 + page, true); // partly shown already
            QCOMPARE(list.topIndex(), 2);
            list.ensureVisible(2 + page, false);
            QCOMPARE(list.topIndex(), 3);
        }
        QVERIFY(!list.ensureVisible(50, true));
        list.scrollList(0, -3 * h);
        QCOMPARE(list.topIndex(), 0);
    }
};

QTEST_MAIN(ListCtrlTest)
#include "tst_list_ctrl.moc"
