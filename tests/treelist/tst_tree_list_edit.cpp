// Editing the tree list from the keyboard: the column keys, the in-place editor and
// renaming, and deletion with its questions, driven by real key and mouse events.

#include "box_answerer.h"
#include "edit_fixture.h"

#include "platform/control_id.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/list_edit_ctrl.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>

namespace {

using Answers = QList<QMessageBox::StandardButton>;

// Records every end of an edit as the list receives it back from its parent.
class RecordingTree : public CTreeListCtrl {
public:
    // One record per end of an edit. hasText is false when the library item carried no text
    // pointer, which is what Escape produces, so text is read only when the pointer is set.
    // textMax is kept even then: after a cancel it still holds the length the editor text had.
    struct End {
        int row;
        int subItem;
        bool hasText;
        QString text;
        int textMax;
    };
    // Notifications are appended in arrival order, so the tests compare its size to prove that a
    // single commit or cancel produced exactly one end, and none arrived later through a focus
    // change.
    std::vector<End> ends;
    // The value is a position in the header's display order, not a column index. After
    // setColumnOrderArray({2, 0, 1}), position 1 holds column 0, so a click leaves this at 1.
    int currentColumn() const { return m_nCurColumn; }

protected:
    // The item is recorded first and then passed on to the base class, so renaming and closing the
    // editor still happen. The base's result is returned unchanged. text is decoded as UTF-8,
    // which keeps names with umlauts equal to the QString the test typed.
    platform::LRESULT onEndLabelEdit(platform::ListLabelEdit& item) override {
        ends.push_back({item.row, item.subItem, item.text != nullptr,
                        item.text ? QString::fromUtf8(item.text) : QString(), item.textMax});
        return CTreeListCtrl::onEndLabelEdit(item);
    }
};

// Returns the first child editor that is visible, or nullptr. The tests use nullptr to show that
// Enter opened nothing, for example in read-only mode or on a protected name. Editors that are
// children but not visible are skipped.
CListEditCtrl* editorOf(const CTreeListCtrl& tree) {
    for (auto* editor : tree.findChildren<CListEditCtrl*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Builds the text of the first confirmation box, with kind set to "Ordner" or "Eintrag". Boxes are
// compared character by character, so the two spaces before "wirklich" must stay.
QString firstQuestion(const QString& kind, const QString& name) {
    return QStringLiteral("Wollen Sie den aktuellen %1 '%2'  wirklich löschen?").arg(kind, name);
}

// These singular questions are expected when the count is one: "one sub-folder" (A2 holds only
// A21) and B, which holds only b1. Counts above one use subFolders and entries.
const QString kOneSubFolder =
    QStringLiteral("Soll der Unterordner des ausgewählten Ordners ebenfalls entfernt werden?");
const QString kOneEntry =
    QStringLiteral("Soll der Eintrag des ausgewählten Ordners ebenfalls entfernt werden?");

// The plural sub-folder question with its count. Deleting A expects 3, because A1, A2 and the
// nested A21 all count.
QString subFolders(int n) {
    return QStringLiteral(
               "Sollen die %1 Unterordner des ausgewählten Ordners ebenfalls entfernt werden?")
        .arg(n);
}

// The plural entry question. For A the count is 4 (a11, a12, a211, a3) when the sub-folders go
// too. When the sub-folder question gets No, only A's own a3 is counted, so the singular kOneEntry
// is asked instead.
QString entries(int n) {
    return QStringLiteral(
               "Sollen die %1 Einträge des ausgewählten Ordners ebenfalls entfernt werden?")
        .arg(n);
}

// Records the keys that reach a widget, also those passed on to it by a child.
class KeyRecorder : public QObject {
public:
    // Installs itself as event filter on each widget given. The tests pass both the tree and its
    // viewport, so a key reaching either one is caught.
    explicit KeyRecorder(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }
    // Qt key codes in arrival order. An empty list means no key press reached any watched widget.
    QList<int> keys;

protected:
    // Returns false, so every event is still delivered as before: the recorder only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// Types `text` key by key, letters beyond ASCII too.
void typeText(QWidget* widget, const QString& text) {
    // Each QChar goes out as its own event with Key_unknown, so the character travels only in the
    // event text. The editor must therefore insert from the text, not from the key code.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Opens the editor on `row` of column 0 with Enter.
CListEditCtrl* startEditing(CTreeListCtrl& tree, int row) {
    // The click selects the row and moves the current column to column 0's display position. Enter
    // therefore opens the label editor, not a sub-item editor.
    clickRow(tree, row);
    QTest::keyClick(&tree, Qt::Key_Return);
    // nullptr here means Enter opened no editor.
    return editorOf(tree);
}

} // namespace

class TreeListEditTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test. All tests call into the library, so a failed load stops the run
    // at this point.
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    // Three columns of 200 each, so the expected scroll positions are multiples of 200. Column 1
    // starts at 200 and column 2 at 400, clamped to the scroll bar's range.
    void columnKeysMoveWithinTheHeaderOrder() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        tree->insertColumn(1, QStringLiteral("Betrag"), Qt::AlignRight);
        tree->insertColumn(2, QStringLiteral("Mitte"), Qt::AlignHCenter);
        for (int column = 0; column < 3; ++column)
            tree->setListColumnWidth(column, 200);
        QScrollBar* scroll = tree->horizontalScrollBar();

        QTest::keyClick(tree, Qt::Key_Left); // at the first column: nothing, not even scrolling
        QCOMPARE(tree->currentColumn(), 0);
        QCOMPARE(scroll->value(), 0);
        QTest::keyClick(tree, Qt::Key_Right);
        QCOMPARE(tree->currentColumn(), 1);
        // The viewport cannot show all 600 pixels, so moving to column 1 scrolls it into view with
        // its left edge at 200.
        QCOMPARE(scroll->value(), 200); // column 1 did not fit: its left edge comes first
        QTest::keyClick(tree, Qt::Key_Right);
        // The first press reaches column 2. The second press is already at the last column and
        // must change nothing.
        QTest::keyClick(tree, Qt::Key_Right);
        QCOMPARE(tree->currentColumn(), 2);
        // The expected value is 400 unless the scroll bar's maximum is lower, and then it is the
        // maximum itself. With a maximum of 350 the check becomes 400 - 50 = 350.
        QCOMPARE(scroll->value(), 400 - (scroll->maximum() < 400 ? 400 - scroll->maximum() : 0));
        const int atLast = scroll->value();
        QTest::keyClick(tree, Qt::Key_Right); // at the last column: nothing
        QCOMPARE(tree->currentColumn(), 2);
        QCOMPARE(scroll->value(), atLast);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(tree, Qt::Key_Left);
        QCOMPARE(tree->currentColumn(), 0);
        QCOMPARE(scroll->value(), 0);

        // The header's display order counts, not the column index.
        QVERIFY(tree->setColumnOrderArray({2, 0, 1}));
        QTest::keyClick(tree, Qt::Key_Right); // position 1 holds column 0
        const int row = rowOf(*tree, table.c);
        clickRow(*tree, row); // a click sets the current column to column 0's position
        QCOMPARE(tree->currentColumn(), 1);
        // From position 1, Left goes to position 0, which is column 2. Enter must then edit column
        // 2's text with column 2's centred alignment.
        QTest::keyClick(tree, Qt::Key_Left); // position 0 holds column 2
        tree->setItemText(row, 2, QStringLiteral("mittig"));
        QTest::keyClick(tree, Qt::Key_Return);
        CListEditCtrl* editor = editorOf(*tree);
        QVERIFY(editor);
        // An editor on any column but 0 carries the same id as the one EditSubItem returns. The
        // label editor in enterEditsAndRenames carries 4659.
        QCOMPARE(platform::controlId(editor), 4660);
        QCOMPARE(editor->text(), QStringLiteral("mittig"));
        QVERIFY(editor->alignment() & Qt::AlignHCenter);
        // Escape ends this edit without committing, as escapeCancels shows.
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // EditSubItem opens the editor without any key. It must cover the cell's Bounds rectangle
    // exactly and take the column's right alignment.
    void subItemEditorTakesTheColumnsPlaceAndAlignment() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        tree->setListColumnWidth(0, 150);
        tree->insertColumn(1, QStringLiteral("Betrag"), Qt::AlignRight);
        tree->setListColumnWidth(1, 100);
        const int row = rowOf(*tree, table.B);
        tree->setItemText(row, 1, QStringLiteral("12,50"));
        CListEditCtrl* editor = tree->EditSubItem(row, 1);
        QVERIFY(editor);
        QRect cell;
        QVERIFY(tree->subItemRect(row, 1, platform::ItemRectKind::Bounds, cell));
        QCOMPARE(editor->geometry(), cell);
        QCOMPARE(platform::controlId(editor), 4660);
        QVERIFY(editor->alignment() & Qt::AlignRight);
        QCOMPARE(editor->text(), QStringLiteral("12,50"));
        QTest::keyClick(editor, Qt::Key_End);
        // After End, the "0" is appended: "12,50" becomes "12,500".
        QTest::keyClicks(editor, QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(tree->itemText(row, 1), QStringLiteral("12,500"));
        // The rename goes to the library whatever the column.
        QCOMPARE(nodeName(table.handle(), table.B), QStringLiteral("12,500"));
    }

    // The third row's name has umlauts and ß. typeText sends them as event text, which tests the
    // UTF-8 path to the library.
    void enterEditsAndRenames_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("newName");
        QTest::newRow("folder") << "B"
                                << "Bauten";
        QTest::newRow("entry") << "c"
                               << "Kasse";
        QTest::newRow("umlauts") << "D"
                                 << "Gebäude Äußeres";
    }
    void enterEditsAndRenames() {
        QFETCH(QString, node);
        QFETCH(QString, newName);
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        const int32_t id = idOf(table, node);
        const int row = rowOf(*tree, id);
        CListEditCtrl* editor = startEditing(*tree, row);
        QVERIFY(editor);
        QRect label;
        tree->itemRect(row, platform::ItemRectKind::Label, label);
        QCOMPARE(editor->geometry(), label);
        QCOMPARE(platform::controlId(editor), 4659);
        QCOMPARE(editor->text(), node);
        // The editor opens with the node's name, the caret at 0 and nothing selected. Typing
        // without selecting first would therefore insert before the name.
        QCOMPARE(editor->cursorPosition(), 0);
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(editor->font(), tree->font());
        QTRY_VERIFY(editor->hasFocus());

        QTest::keyClick(editor, Qt::Key_End);
        // Ctrl+A on the next line selects everything anyway, so End and Backspace only show that
        // editing keys act before the text is replaced.
        QTest::keyClick(editor, Qt::Key_Backspace, {}, 0);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); // select all
        typeText(editor, newName);
        QTest::keyClick(editor, Qt::Key_Return);

        QCOMPARE(tree->ends.size(), size_t(1)); // the lost focus after Enter sends nothing more
        QVERIFY(tree->ends[0].hasText);
        QCOMPARE(tree->ends[0].text, newName);
        QCOMPARE(tree->ends[0].row, row);
        QCOMPARE(tree->ends[0].subItem, 0);
        // textMax matches QString::size, which counts UTF-16 units, not UTF-8 bytes. For "Gebäude
        // Äußeres" that is 15, while its UTF-8 form has 18 bytes.
        QCOMPARE(tree->ends[0].textMax, newName.size());
        QCOMPARE(tree->itemText(row, 0), newName);
        QCOMPARE(nodeName(table.handle(), id), newName);
        // QTRY_VERIFY waits, because the editor disappears only some time after Enter, not at
        // once.
        QTRY_VERIFY(tree->findChildren<CListEditCtrl*>().isEmpty()); // it deleted itself
        QVERIFY(tree->hasFocus());
        QVERIFY(w.parent.otherMessages.empty()); // passed back to the list, not handled above
    }

    // With the caret at 0, "xyz" goes before "B", giving "xyzB". Escape must still leave both the
    // row text and the library name as "B".
    void escapeCancels() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*tree, table.B);
        CListEditCtrl* editor = startEditing(*tree, row);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(tree->ends.size(), size_t(1));
        QVERIFY(!tree->ends[0].hasText);
        QCOMPARE(tree->ends[0].textMax, 4); // "xyzB" as it stood
        QCOMPARE(tree->itemText(row, 0), QStringLiteral("B"));
        QCOMPARE(nodeName(table.handle(), table.B), QStringLiteral("B"));
        QTRY_VERIFY(tree->findChildren<CListEditCtrl*>().isEmpty());
    }

    void clickElsewhereCommits() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*tree, table.c);
        CListEditCtrl* editor = startEditing(*tree, row);
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("Bar"));
        // Clicking another row takes the focus away, and that commits. "Bar" was typed at caret 0,
        // so the name becomes "Barc".
        clickRow(*tree, rowOf(*tree, table.B));
        QCOMPARE(tree->ends.size(), size_t(1));
        QCOMPARE(tree->ends[0].text, QStringLiteral("Barc"));
        QCOMPARE(nodeName(table.handle(), table.c), QStringLiteral("Barc"));
        QTRY_VERIFY(tree->findChildren<CListEditCtrl*>().isEmpty());
    }

    void typingWidensUpToTheListsEdge() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        // Column 0 at 150 leaves room to the right, so the editor starts clearly narrower than the
        // viewport and has space to grow.
        tree->setListColumnWidth(0, 150); // the label, and so the editor, ends half way
        CListEditCtrl* editor = startEditing(*tree, rowOf(*tree, table.c));
        QVERIFY(editor);
        const QRect start = editor->geometry();
        const int edge = tree->viewport()->width();
        // right() is inclusive, so edge - 1 is the last pixel column of the viewport.
        QVERIFY(start.right() < edge - 1);
        int previousWidth = start.width();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(editor, Qt::Key_W);
            const QRect now = editor->geometry();
            QCOMPARE(now.left(), start.left());
            QCOMPARE(now.top(), start.top());
            QCOMPARE(now.height(), start.height());
            // Each W may widen the editor but never move it, shrink it or pass the viewport's last
            // pixel.
            QVERIFY(now.width() >= previousWidth);
            QVERIFY(now.right() <= edge - 1);
            previousWidth = now.width();
        }
        QCOMPARE(editor->geometry().right(), edge - 1); // stopped at the edge
        // Deleting 30 characters checks that the width stays where the growth stopped.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->geometry().width(), previousWidth); // never narrows
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A default OK button and a Ctrl+A shortcut on the dialog would both react to editor keys that
    // leak upward. The editor must use Ctrl+A and Enter itself.
    void editorKeysNeverReachTheDialog() {
        AccountsTable table;
        QDialog dialog;
        dialog.resize(320, 400);
        auto* tree = new RecordingTree;
        tree->setParent(&dialog);
        tree->setGeometry(0, 0, 300, 360);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(0, 365, 80, 30);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        int shortcutHits = 0;
        auto* selectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), &dialog);
        QObject::connect(selectAll, &QShortcut::activated, [&] { ++shortcutHits; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        tree->BindView(table.handle(), nullptr, 3);

        CListEditCtrl* editor = startEditing(*tree, rowOf(*tree, table.c));
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        // Ctrl+A must select the editor's text "c" and not fire the dialog's shortcut.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(shortcutHits, 0);
        QCOMPARE(editor->selectedText(), QStringLiteral("c"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // A QDialog's result starts out as Rejected, so this shows that accept never ran, even
        // though OK is the default button.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        editor = startEditing(*tree, rowOf(*tree, table.c));
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // One end per edit: the Enter commit and then the Escape cancel. Escape must not close the
        // dialog.
        QCOMPARE(tree->ends.size(), size_t(2));
    }

    // Each key either acts inside the edit or ends it; none reaches the list, which
    // would move its selection or scroll the editor out of sight.
    void editorKeepsItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("caretBefore"); // -1: at the end of the text
        QTest::addColumn<int>("caretAfter");  // -1: at the end of the text
        QTest::addColumn<bool>("endsEdit");
        // The text is "Konto", five characters, so -1 means caret 5. Up, Down and the page keys
        // leave a caret at 2 untouched. Left from 5 gives 4, Right from 0 gives 1, and Tab ends
        // the edit.
        QTest::newRow("Up") << int(Qt::Key_Up) << 2 << 2 << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << 2 << 2 << false;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 2 << 2 << false;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 2 << 2 << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << 3 << 0 << false;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << -1 << false;
        QTest::newRow("Left at the start") << int(Qt::Key_Left) << 0 << 0 << false;
        QTest::newRow("Left at the end") << int(Qt::Key_Left) << -1 << 4 << false;
        QTest::newRow("Right at the start") << int(Qt::Key_Right) << 0 << 1 << false;
        QTest::newRow("Right at the end") << int(Qt::Key_Right) << -1 << -1 << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 2 << 2 << true;
    }
    void editorKeepsItsKeys() {
        QFETCH(int, key);
        QFETCH(int, caretBefore);
        QFETCH(int, caretAfter);
        QFETCH(bool, endsEdit);
        TestTable table;
        std::vector<int32_t> ids;
        g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_BEGIN_BATCH, nullptr);
        for (int i = 0; i < 40; ++i)
            ids.push_back(table.entry(-2, i == 8 ? "Konto" : "Eintrag", "x"));
        g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_END_BATCH, nullptr);
        auto* tree = new RecordingTree;
        TreeWindow w(tree, 200);
        tree->BindView(table.handle(), nullptr, 3);
        tree->insertColumn(1, QStringLiteral("Betrag"),
                           Qt::AlignRight); // Right has somewhere to go
        const int row = rowOf(*tree, ids[8]);
        tree->verticalScrollBar()->setValue(4); // rows above and below to move to
        CListEditCtrl* editor = startEditing(*tree, row);
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        const QString text = editor->text();
        QCOMPARE(text, QStringLiteral("Konto"));
        // Maps -1 to the text length, so "at the end" is caret 5 for "Konto".
        editor->setCursorPosition(caretBefore == -1 ? int(text.size()) : caretBefore);
        // Scroll, column and the count of selections sent to the parent are taken before the key.
        // The checks below need each one unchanged.
        const int scroll = tree->verticalScrollBar()->value();
        const int column = tree->currentColumn();
        const size_t selectionsBefore = w.parent.selections.size();
        // The recorder is made after the editor opened, so the Enter from startEditing is not
        // recorded.
        KeyRecorder list({tree, tree->viewport()});

        QTest::keyClick(editor, Qt::Key(key));

        QCOMPARE(list.keys, QList<int>{});
        QCOMPARE(selectedRows(*tree), std::vector<int>{row});
        QCOMPARE(tree->currentIndex().row(), row);
        QCOMPARE(tree->verticalScrollBar()->value(), scroll);
        QCOMPARE(tree->currentColumn(), column);
        QCOMPARE(w.parent.selections.size(), selectionsBefore);
        QVERIFY(w.parent.otherMessages.empty());
        if (endsEdit) {
            // Tab moves the focus away, which commits the text as it stands.
            QCOMPARE(tree->ends.size(), size_t(1));
            QVERIFY(tree->ends[0].hasText);
            QCOMPARE(tree->ends[0].row, row);
            QCOMPARE(tree->ends[0].text, text);
            QTRY_VERIFY(tree->findChildren<CListEditCtrl*>().isEmpty());
            return;
        }
        QVERIFY(tree->ends.empty());
        QCOMPARE(editorOf(*tree), editor);
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->cursorPosition(), caretAfter == -1 ? int(text.size()) : caretAfter);
        // Typing still goes into the visible editor, and Enter renames its node.
        QRect label;
        QVERIFY(tree->itemRect(row, platform::ItemRectKind::Label, label));
        // Only the top-left corner is compared, because the editor may already have grown wider
        // than the label.
        QCOMPARE(editor->geometry().topLeft(), label.topLeft());
        typeText(editor, QStringLiteral("X"));
        QTest::keyClick(editor, Qt::Key_Return);
        QString renamed = text;
        // Rebuilds the expected name. The Home row inserts X at 0, giving "XKonto". "Left at the
        // end" inserts at 4, giving "KontXo".
        renamed.insert(caretAfter == -1 ? int(text.size()) : caretAfter, QLatin1Char('X'));
        QCOMPARE(tree->ends.size(), size_t(1));
        QCOMPARE(nodeName(table.handle(), ids[8]), renamed);
        for (int i : {7, 9})
            QCOMPARE(nodeName(table.handle(), ids[i]), QStringLiteral("Eintrag"));
        QCOMPARE(list.keys, QList<int>{});
    }

    // Upper-, lower- and mixed-case forms of both names, including Ö and ö, must refuse an editor.
    // "Finanzkonten" differs from them, so it still opens one.
    void protectedTextsOpenNoEditor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edits");
        QTest::newRow("finanzkonto") << "finanzkonto" << false;
        QTest::newRow("FinanzKonto") << "FinanzKonto" << false;
        QTest::newRow("ANLAGEVERMÖGEN") << "ANLAGEVERMÖGEN" << false;
        QTest::newRow("Anlagevermögen") << "Anlagevermögen" << false;
        QTest::newRow("Finanzkonten") << "Finanzkonten" << true;
    }
    void protectedTextsOpenNoEditor() {
        QFETCH(QString, name);
        QFETCH(bool, edits);
        TestTable table;
        // Builds a folder with the given name under -2. The UTF-8 bytes carry the umlaut to the
        // library.
        table.folder(-2, name.toUtf8().constData());
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Row 0 is the root row, so row 1 is the one folder just added.
        CListEditCtrl* editor = startEditing(*w.tree, 1);
        QCOMPARE(editor != nullptr, edits);
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }

    void readOnlyKeepsOnlyTheColumnKeys() {
        AccountsTable table;
        auto* tree = new RecordingTree;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        // The Delete check below only means something because deleteAnswer is 1, so a deletion
        // would otherwise have gone through. The empty BoxAnswerer records any box that appears.
        tree->m_bReadOnly = true;
        tree->insertColumn(1, QStringLiteral("Betrag"), Qt::AlignRight);
        w.parent.deleteAnswer = 1;
        BoxAnswerer boxes({});
        const auto before = controlRows(*tree);
        clickRow(*tree, rowOf(*tree, table.c));
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!editorOf(*tree));
        QTest::keyClick(tree, Qt::Key_Delete);
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(w.parent.deletions.empty());
        QVERIFY(controlRows(*tree) == before);
        QVERIFY(g_kalmirDll.KALMIR_HasMember(table.handle(), table.c));
        QTest::keyClick(tree, Qt::Key_Right);
        QCOMPARE(tree->currentColumn(), 1);
        QTest::keyClick(tree, Qt::Key_Left);
        QCOMPARE(tree->currentColumn(), 0);
    }

    // In these rows the parent receives 1 when only the node goes, 5 when its entries go too, and
    // 7 when sub-folders and entries go. Cancel or a first No sends nothing, and when the parent
    // answers 0 it is asked but nothing is removed.
    void deletion_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("openIt");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<int>("parentAnswer");
        QTest::addColumn<int>("flags"); // sent to the parent; -1 for no message
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QString>("selected"); // the node whose row is selected after

        const auto Y = QMessageBox::Yes;
        const auto N = QMessageBox::No;
        const auto C = QMessageBox::Cancel;
        const QString folder = QStringLiteral("Ordner");
        const QString entry = QStringLiteral("Eintrag");
        QTest::newRow("entry") << "c" << false << Answers{Y}
                               << QStringList{firstQuestion(entry, "c")} << 1 << 1
                               << QStringList{"c"} << "B";
        QTest::newRow("entry, No")
            << "c" << false << Answers{N} << QStringList{firstQuestion(entry, "c")} << 1 << -1
            << QStringList{} << "c";
        QTest::newRow("closed folder with its entry")
            << "B" << false << Answers{Y, Y} << QStringList{firstQuestion(folder, "B"), kOneEntry}
            << 1 << 5 << QStringList{"B", "b1"} << "A";
        QTest::newRow("closed folder, entry kept")
            << "B" << false << Answers{Y, N} << QStringList{firstQuestion(folder, "B"), kOneEntry}
            << 1 << 1 << QStringList{"B"} << "A"; // the row above, after b1 got a row
        QTest::newRow("open folder with everything")
            << "A" << true << Answers{Y, Y, Y}
            << QStringList{firstQuestion(folder, "A"), subFolders(3), entries(4)} << 1 << 7
            << QStringList{"A", "A1", "a11", "a12", "A2", "A21", "a211", "a3"} << "root";
        QTest::newRow("one sub-folder")
            << "A2" << false << Answers{Y, Y, Y}
            << QStringList{firstQuestion(folder, "A2"), kOneSubFolder, kOneEntry} << 1 << 7
            << QStringList{"A2", "A21", "a211"} << "A1";
        QTest::newRow("No to the sub-folders counts only the own entries")
            << "A" << false << Answers{Y, N, Y}
            << QStringList{firstQuestion(folder, "A"), subFolders(3), kOneEntry} << 1 << 5
            << QStringList{"A", "a3"} << "root";
        QTest::newRow("closed sub-folder keeps its entries")
            << "A1" << false << Answers{Y, N}
            << QStringList{firstQuestion(folder, "A1"), entries(2)} << 1 << 1 << QStringList{"A1"}
            << "A";
        QTest::newRow("open folder keeps its sub-folders")
            << "A" << true << Answers{Y, N, N}
            << QStringList{firstQuestion(folder, "A"), subFolders(3), kOneEntry} << 1 << 1
            << QStringList{"A"} << "root";
        QTest::newRow("Cancel at the sub-folders")
            << "A" << false << Answers{Y, C}
            << QStringList{firstQuestion(folder, "A"), subFolders(3)} << 1 << -1 << QStringList{}
            << "A";
        QTest::newRow("Cancel at the entries")
            << "B" << false << Answers{Y, C} << QStringList{firstQuestion(folder, "B"), kOneEntry}
            << 1 << -1 << QStringList{} << "B";
        QTest::newRow("parent answers 0")
            << "c" << false << Answers{Y} << QStringList{firstQuestion(entry, "c")} << 0 << 1
            << QStringList{} << "c";
        QTest::newRow("root row") << "root" << false << Answers{} << QStringList{} << 1 << -1
                                  << QStringList{} << "root";
        QTest::newRow("no selection")
            << "" << false << Answers{} << QStringList{} << 1 << -1 << QStringList{} << "";
    }
    void deletion() {
        QFETCH(QString, node);
        QFETCH(bool, openIt);
        QFETCH(Answers, answers);
        QFETCH(QStringList, questions);
        QFETCH(int, parentAnswer);
        QFETCH(int, flags);
        QFETCH(QStringList, gone);
        QFETCH(QString, selected);
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        w.parent.deleteAnswer = parentAnswer;
        const int32_t id = node.isEmpty() ? -1 : idOf(table, node);
        // An empty node stands for no selection. A Ctrl-click on row 0 toggles the root row off,
        // so Delete has nothing to act on.
        if (id == -1) {
            clickRow(*w.tree, 0, Qt::ControlModifier); // deselects the root row
            QCOMPARE(w.tree->GetFirstSelectedRow(), -1);
        } else {
            w.tree->RevealItem(id);
            if (openIt)
                w.tree->ExpandItem(id, w.tree->GetItemRow(id));
            clickRow(*w.tree, rowOf(*w.tree, id));
        }

        BoxAnswerer boxes(answers);
        QTest::keyClick(w.tree, Qt::Key_Delete);
        QVERIFY(!boxes.unexpected);
        QStringList asked;
        for (const BoxAnswerer::Box& box : boxes.boxes) {
            asked << box.text;
            QCOMPARE(box.title, QStringLiteral("Löschen bestätigen"));
            QCOMPARE(box.icon, QMessageBox::Question);
            const auto buttons = QMessageBox::Yes | QMessageBox::No;
            // Only the first box offers Yes and No. Every later question adds Cancel, which ends
            // the deletion without a message.
            QCOMPARE(box.buttons, asked.size() == 1 ? buttons : buttons | QMessageBox::Cancel);
        }
        QCOMPARE(asked, questions);
        if (flags == -1) {
            QVERIFY(w.parent.deletions.empty());
        } else {
            QCOMPARE(w.parent.deletions.size(), size_t(1));
            QCOMPARE(w.parent.deletions[0].first, unsigned(flags));
            QCOMPARE(w.parent.deletions[0].second, id);
        }
        // All twelve named members are checked. Names in gone must be missing from the library,
        // and every other one must still be there.
        for (const char* name :
             {"A", "A1", "a11", "a12", "A2", "A21", "a211", "a3", "B", "b1", "c", "D"})
            QVERIFY2(g_kalmirDll.KALMIR_HasMember(table.handle(), idOf(table, name)) ==
                         (gone.contains(QLatin1String(name)) ? 0 : 1),
                     name);
        QString why;
        // why is filled only when the rows and the library differ, and then it becomes the failure
        // message.
        QVERIFY2(rowsMatchLibrary(*w.tree, table.handle(), why), qPrintable(why));
        if (selected.isEmpty()) {
            QVERIFY(selectedRows(*w.tree).empty());
        } else {
            const int row = rowOf(*w.tree, idOf(table, selected));
            QCOMPARE(selectedRows(*w.tree), std::vector<int>{row});
            // The selected row must also hold the focus state, not just the selection.
            QCOMPARE(w.tree->itemState(row, platform::kStateFocused), platform::kStateFocused);
        }
    }

    void deletingSelectsTheRowAbove() {
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        w.parent.deleteAnswer = 1;
        const int row = rowOf(*w.tree, table.c);
        clickRow(*w.tree, row);
        BoxAnswerer boxes({QMessageBox::Yes});
        QTest::keyClick(w.tree, Qt::Key_Delete);
        // Deleting c leaves B's row, directly above, selected and focused. The parent's last
        // selection notification names B as well.
        QCOMPARE(w.tree->GetFirstSelectedRow(), row - 1);
        QCOMPARE(w.tree->itemData(row - 1), std::intptr_t(table.B));
        QCOMPARE(w.tree->itemState(row - 1, platform::kStateFocused), platform::kStateFocused);
        QCOMPARE(w.parent.selections.back(), table.B);
    }

    // A closed folder whose children stay: they take its place, so they need rows.
    void deletingAClosedFolderShowsTheChildrenItKept() {
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        w.parent.deleteAnswer = 1;
        const int row = rowOf(*w.tree, table.B);
        clickRow(*w.tree, row);
        BoxAnswerer boxes({QMessageBox::Yes, QMessageBox::No});
        QTest::keyClick(w.tree, Qt::Key_Delete);
        // b1 must appear in the very row B had, with its own text. A No to the entry question
        // keeps b1 in the library, so the list has to give it a row.
        QCOMPARE(w.tree->itemData(row), std::intptr_t(table.b1));
        QCOMPARE(w.tree->itemIndent(row), 2);
        QCOMPARE(w.tree->itemText(row, 0), QStringLiteral("b1"));
    }
};

// QTest runs each private slot in turn. Each slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
QTEST_MAIN(TreeListEditTest)
#include "tst_tree_list_edit.moc"
