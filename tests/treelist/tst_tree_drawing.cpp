// Painting of the tree rows, checked by rendering the control into an image and
// reading pixels where the geometry puts lines, boxes, signs, pictures and text.

#include "tree_fixture.h"

#include "recordstore/fit_text.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/tree_line_colours.h"

#include "platform/whole_characters.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

// Side in pixels of each picture in the strip and the indent per level: level L puts its picture
// at bounds.left() + 16 * L, so a level 2 row starts its picture at 32 and a level 3 row at 48.
constexpr int kPicture = 16;
// The tree's colours come from the palette the test runs with.
QRgb lines() {
    // Each colour helper asks TreeLineColoursFor afresh from the application palette, so the
    // expected pixels follow whatever palette the test runs with and need no fixed RGB values.
    return TreeLineColoursFor(QApplication::palette()).lines.rgb();
}
QRgb boxBorder() {
    return TreeLineColoursFor(QApplication::palette()).boxBorder.rgb();
}
QRgb sign() {
    return TreeLineColoursFor(QApplication::palette()).sign.rgb();
}
QRgb boxInside() {
    return TreeLineColoursFor(QApplication::palette()).boxFill.rgb();
}

// The tree is created with new and handed to the parent by setParent, so the parent's destruction
// takes it along. Showing the parent lets the viewport take its 300 x 400 size before anything is
// rendered or clicked.
struct Window {
    RecordingParent parent;
    CTreeListCtrl* tree = new CTreeListCtrl;
    Window() {
        parent.resize(320, 400);
        tree->setParent(&parent);
        tree->setGeometry(0, 0, 300, 400);
        parent.show();
    }
};

// The image is filled with magenta before rendering, so any pixel the control leaves unpainted
// stays magenta and fails every comparison with base() or a line colour.
QImage render(CTreeListCtrl& tree) {
    QImage image(tree.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    tree.viewport()->render(&image);
    return image;
}

// Both base() and highlight() read the Active colour group, the group the expected pixels assume
// the control paints with.
QRgb base(const CTreeListCtrl& tree) {
    return tree.palette().color(QPalette::Active, QPalette::Base).rgb();
}

QRgb highlight(const CTreeListCtrl& tree) {
    return tree.palette().color(QPalette::Active, QPalette::Highlight).rgb();
}

// Linear search by node id over the rows; -1 when the node is not shown, for example under a
// closed folder.
int rowOf(const CTreeListCtrl& tree, int32_t id) {
    for (int row = 0; row < tree.itemCount(); ++row)
        if (tree.itemData(row) == id)
            return row;
    return -1;
}

// Where the geometry puts a row's parts.
struct RowGeometry {
    QRect bounds;
    QRect label;
    int level = 0;
    // With a 25-pixel row, q is 4, so midY is top + 12, the middle of a picture spanning top + 5
    // to top + 20.
    int midY = 0;       // middle of the box and of the connector's arm
    // Vertically centred: the extra pixel of an odd free height goes above the picture.
    int pictureTop = 0; // picture, vertically centred
    // Centre of the box column for a level, half a picture left of that level's picture: with left
    // 0, boxX(3) is 48 - 8 = 40 and boxX(2) is 24.
    int boxX(int atLevel) const { return bounds.left() + atLevel * kPicture - kPicture / 2; }
    int pictureLeft() const { return bounds.left() + level * kPicture; }
    int top() const { return bounds.top(); }
    // Inclusive last pixel row of the row, unlike QRect::bottom() conventions that tests might
    // otherwise mix up.
    int bottom() const { return bounds.top() + bounds.height() - 1; }
};

RowGeometry geometry(const CTreeListCtrl& tree, int row) {
    RowGeometry g;
    tree.itemRect(row, platform::ItemRectKind::Bounds, g.bounds);
    tree.itemRect(row, platform::ItemRectKind::Label, g.label);
    g.level = tree.itemIndent(row);
    // q is the free height below the picture. Worked for height 25: q = 4, midY = top + 12,
    // pictureTop = top + 25 - 16 - 4 = top + 5. For height 24: q = 4, pictureTop = top + 4.
    const int q = (g.bounds.height() - kPicture) / 2;
    g.midY = g.bounds.top() + q + kPicture / 2;
    g.pictureTop = g.bounds.top() + g.bounds.height() - kPicture - q;
    return g;
}

QImage strip() {
    // Converted to RGB32 so pixel() yields values directly comparable with the rendered RGB32
    // image. Picture i occupies columns 16i to 16i + 15 of the strip.
    QImage image(QStringLiteral(":/res/tree_pictures.png"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The line below an open folder starts H + q below the row's top, one pixel inside
// the picture when the free height is odd; that pixel is the line's.
bool lineCovers(const RowGeometry& g, bool openFolder, int dx, int dy) {
    // With height 25, lineTop is top + 20 and pictureTop is top + 5, so only dy = 15 at dx = 8 is
    // covered. With height 24, lineTop is top + 20 but the picture ends at top + 19, so nothing is
    // skipped.
    const int lineTop = g.top() + kPicture + (g.bounds.height() - kPicture) / 2;
    return openFolder && dx == kPicture / 2 && g.pictureTop + dy >= lineTop;
}

// Every pixel of picture `index` drawn at the row's picture place: the strip's
// colour, or the window colour where the strip is cyan (transparent).
bool showsPicture(const QImage& image, const RowGeometry& g, int index, QRgb window,
                  bool openFolder = false) {
    // The strip is loaded again on each call. The function returns at the first differing pixel
    // without telling which one.
    const QImage pictures = strip();
    const int x = g.pictureLeft();
    const int y = g.pictureTop;
    for (int dy = 0; dy < kPicture; ++dy)
        for (int dx = 0; dx < kPicture; ++dx) {
            if (lineCovers(g, openFolder, dx, dy))
                continue;
            QRgb expected = pictures.pixel(index * kPicture + dx, dy);
            // Cyan marks the strip's transparent pixels, so the expected colour there becomes the
            // colour behind the picture.
            if (expected == qRgb(0, 255, 255))
                expected = window;
            if (image.pixel(x + dx, y + dy) != expected)
                return false;
        }
    return true;
}

// Tree built: A holds A1 (with entry a11), A2 (holding A21 with entry a211) and entry a3. B holds
// b1. Entry c and empty folder D follow under the root. The ids come from the library.
struct SampleTable : TestTable {
    int32_t A, A1, a11, A2, A21, a211, a3, B, b1, c, D;
    SampleTable() {
        A = folder(-2, "A");
        A1 = folder(A, "A1");
        a11 = entry(A1, "a11", "x");
        A2 = folder(A, "A2");
        A21 = folder(A2, "A21");
        a211 = entry(A21, "a211", "x");
        a3 = entry(A, "a3", "x");
        B = folder(-2, "B");
        b1 = entry(B, "b1", "x");
        c = entry(-2, "c", "x");
        D = folder(-2, "D");
    }
};

// Binds and opens A and A2: root, A, A1, A2, A21, a3, B, c, D.
void bindAndOpen(Window& w, SampleTable& table) {
    // rowOf(A2) is looked up only after A is open; before that A2 has no row and rowOf would give
    // -1.
    w.tree->BindView(table.handle(), nullptr, 3);
    w.tree->ExpandItem(table.A, rowOf(*w.tree, table.A));
    w.tree->ExpandItem(table.A2, rowOf(*w.tree, table.A2));
}

} // namespace

class TreeDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Loaded once for the whole run; every test below calls the library, so a failed load
        // stops the test case here.
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    void rowHeightFollowsTheFont() {
        Window w;
        const QFontMetrics metrics(w.tree->font());
        // The row height is the font's height plus leading plus 9 pixels. Rows are packed without
        // gaps from y = 0, so row 2 starts at twice that height.
        QCOMPARE(w.tree->itemHeight(), metrics.height() + metrics.leading() + 9);
        SampleTable table;
        w.tree->BindView(table.handle(), nullptr, 3);
        QCOMPARE(geometry(*w.tree, 1).bounds.height(), w.tree->itemHeight());
        QCOMPARE(geometry(*w.tree, 2).bounds.top(), 2 * w.tree->itemHeight());
    }

    void closedAndOpenBoxesShowPlusAndMinus() {
        SampleTable table;
        Window w;
        bindAndOpen(w, table);
        const QImage image = render(*w.tree);

        // A1 is closed and has a child, so it shows a box. Border pixels at ±5 make the box 11
        // pixels wide. The sign's arms reach ±2, and ±3 is inside fill again.
        const RowGeometry closed = geometry(*w.tree, rowOf(*w.tree, table.A1));
        const int cx = closed.boxX(closed.level);
        const int cy = closed.midY;
        QCOMPARE(image.pixel(cx - 5, cy), boxBorder());
        QCOMPARE(image.pixel(cx + 5, cy), boxBorder());
        QCOMPARE(image.pixel(cx, cy - 5), boxBorder());
        QCOMPARE(image.pixel(cx, cy + 5), boxBorder());
        QCOMPARE(image.pixel(cx - 3, cy - 3), boxInside());
        for (int d = -2; d <= 2; ++d) {
            QCOMPARE(image.pixel(cx + d, cy), sign());
            QCOMPARE(image.pixel(cx, cy + d), sign());
        }
        QCOMPARE(image.pixel(cx + 3, cy), boxInside());
        QCOMPARE(image.pixel(cx, cy + 3), boxInside());
        // Index 1 of the strip is the closed-folder picture. Index 0 is the open one, as checked
        // for A below.
        QVERIFY(showsPicture(image, closed, 1, base(*w.tree)));

        const RowGeometry open = geometry(*w.tree, rowOf(*w.tree, table.A));
        const int ox = open.boxX(open.level);
        // The open box draws only the horizontal arm: the pixels ±2 above and below the centre are
        // box fill, where the closed box had its vertical arm.
        for (int d = -2; d <= 2; ++d)
            QCOMPARE(image.pixel(ox + d, open.midY), sign());
        QCOMPARE(image.pixel(ox, open.midY - 2), boxInside());
        QCOMPARE(image.pixel(ox, open.midY + 2), boxInside());
        // The line from the open folder's picture down to its first child.
        QCOMPARE(image.pixel(ox + kPicture, open.bottom()), lines());
        QCOMPARE(image.pixel(ox + kPicture, open.pictureTop + kPicture), lines());
        QVERIFY(showsPicture(image, open, 0, base(*w.tree), true));
    }

    void connectorsDrawTeesCornersAndAncestorLines() {
        SampleTable table;
        Window w;
        bindAndOpen(w, table);
        const QImage image = render(*w.tree);

        // A has a later sibling: a tee (its arm ends at the picture).
        const RowGeometry a = geometry(*w.tree, rowOf(*w.tree, table.A));
        // ax = 24 for level 2. The line spans the row from top to bottom because B follows A, and
        // the arm ends at ax + 7 = 31, the last pixel before the picture at 32.
        const int ax = a.boxX(2);
        QCOMPARE(image.pixel(ax, a.top()), lines());
        QCOMPARE(image.pixel(ax, a.bottom()), lines());
        QCOMPARE(image.pixel(ax + kPicture / 2 - 1, a.midY), lines());

        // D is the root's last child and has no box: a corner.
        const RowGeometry d = geometry(*w.tree, rowOf(*w.tree, table.D));
        // The corner's vertical part ends at midY. Below it the column is base colour because
        // nothing follows D at this level.
        const int dx = d.boxX(2);
        QCOMPARE(image.pixel(dx, d.top()), lines());
        QCOMPARE(image.pixel(dx, d.midY - 1), lines());
        QCOMPARE(image.pixel(dx, d.midY), lines());
        QCOMPARE(image.pixel(dx, d.midY + 1), base(*w.tree));
        QCOMPARE(image.pixel(dx, d.bottom()), base(*w.tree));
        QCOMPARE(image.pixel(dx + kPicture / 2 - 1, d.midY), lines());

        // A21, only child of A2: a corner at its level, and through lines for A2 and A,
        // which both have later siblings.
        const RowGeometry a21 = geometry(*w.tree, rowOf(*w.tree, table.A21));
        // boxX(4) is A21's own column. boxX(3) carries A2's through line because a3 follows A2.
        // boxX(2) carries A's through line because B follows A.
        QCOMPARE(image.pixel(a21.boxX(4), a21.top()), lines());
        QCOMPARE(image.pixel(a21.boxX(3), a21.top()), lines());
        QCOMPARE(image.pixel(a21.boxX(3), a21.bottom()), lines());
        QCOMPARE(image.pixel(a21.boxX(2), a21.bottom()), lines());

        // c: the through line of A stops at B's level; c has a later sibling D.
        const RowGeometry cRow = geometry(*w.tree, rowOf(*w.tree, table.c));
        // c's level 2 column continues below the row because D follows. Column 3 is empty, since
        // no ancestor at that level has a later sibling.
        QCOMPARE(image.pixel(cRow.boxX(2), cRow.bottom()), lines());
        QCOMPARE(image.pixel(cRow.boxX(3), cRow.top()), base(*w.tree));

        // The root has no connector lines.
        const RowGeometry root = geometry(*w.tree, 0);
        // Root is level 1; boxX(1) = left + 8 stays base colour at the top of the row.
        QCOMPARE(image.pixel(root.boxX(1), root.top()), base(*w.tree));
    }

    void highlightCoversOnlyTheText() {
        SampleTable table;
        Window w;
        bindAndOpen(w, table);
        const int row = rowOf(*w.tree, table.c);
        // Clearing the selected state of row 0 first removes the root's selection left by binding,
        // so only c is selected.
        w.tree->setItemState(0, 0, platform::kStateSelected);
        w.tree->setItemState(row, platform::kStateSelected, platform::kStateSelected);
        const QImage image = render(*w.tree);
        const RowGeometry g = geometry(*w.tree, row);
        const int textWidth = QFontMetrics(w.tree->font()).horizontalAdvance(QStringLiteral("c"));
        // The highlight runs from label.left() to label.left() + textWidth + 3 inclusive, which is
        // textWidth + 4 pixels wide. It stops at + 4 and does not reach left of the label. The
        // picture (index 2) is still drawn on base.
        QCOMPARE(image.pixel(g.label.left(), g.top()), highlight(*w.tree));
        QCOMPARE(image.pixel(g.label.left() + textWidth + 3, g.bottom()), highlight(*w.tree));
        QCOMPARE(image.pixel(g.label.left() + textWidth + 4, g.top()), base(*w.tree));
        QCOMPARE(image.pixel(g.label.left() - 1, g.top()), base(*w.tree));
        QVERIFY(showsPicture(image, g, 2, base(*w.tree)));
        // An unselected row has no highlight.
        const RowGeometry d = geometry(*w.tree, rowOf(*w.tree, table.D));
        QCOMPARE(image.pixel(d.label.left(), d.top()), base(*w.tree));
    }

    void dropHighlightBlendsThePictureOnly() {
        SampleTable table;
        Window w;
        bindAndOpen(w, table);
        w.tree->setItemState(0, 0, platform::kStateSelected);
        // The root keeps its normal selection cleared; only the drop state is set on row 0.
        w.tree->setItemState(0, platform::kStateDropHilited, platform::kStateDropHilited);
        const QImage image = render(*w.tree);
        const RowGeometry g = geometry(*w.tree, 0);
        const QImage pictures = strip();
        const QRgb h = highlight(*w.tree);
        int opaque = 0;
        for (int dy = 0; dy < kPicture; ++dy)
            for (int dx = 0; dx < kPicture; ++dx) {
                const QRgb p = pictures.pixel(3 * kPicture + dx, dy);
                // Transparent pixels and the line pixel under the open root's picture are skipped.
                // Every other pixel must be the per-channel integer average of the picture colour
                // and the highlight.
                if (p == qRgb(0, 255, 255) || lineCovers(g, true, dx, dy))
                    continue;
                ++opaque;
                const QRgb blended = qRgb((qRed(p) + qRed(h)) / 2, (qGreen(p) + qGreen(h)) / 2,
                                          (qBlue(p) + qBlue(h)) / 2);
                QCOMPARE(image.pixel(g.pictureLeft() + dx, g.pictureTop + dy), blended);
            }
        // Ensures the loop compared at least one pixel rather than passing on an all-cyan picture.
        QVERIFY(opaque > 0);
        QCOMPARE(image.pixel(g.label.left(), g.top()), base(*w.tree));
    }

    void openFolderWithoutChildrenShowsClosedAndIsStoredClosed() {
        SampleTable table;
        Window w;
        // B is opened, then its only child b1 is deleted in the library directly, bypassing the
        // control.
        w.tree->BindView(table.handle(), nullptr, 3);
        w.tree->ExpandItem(table.B, rowOf(*w.tree, table.B));
        QVERIFY(!w.tree->IsCollapsed(table.B));
        QVERIFY(g_kalmirDll.KALMIR_DeleteRecord(table.handle(), table.b1, 1, 1, 0, 1) > 0);
        // Right after the deletion the control still reports B open. Only painting, which finds no
        // children, shows the closed picture, marks B collapsed and sets its image index to 1.
        QVERIFY(!w.tree->IsCollapsed(table.B));
        const QImage image = render(*w.tree);
        const RowGeometry g = geometry(*w.tree, rowOf(*w.tree, table.B));
        QVERIFY(showsPicture(image, g, 1, base(*w.tree)));
        QVERIFY(w.tree->IsCollapsed(table.B));
        QCOMPARE(w.tree->itemImage(rowOf(*w.tree, table.B)), 1);
    }

    void aPictureBeyondTheColumnEdgeIsNotDrawn() {
        SampleTable table;
        Window w;
        bindAndOpen(w, table);
        // With the column 40 wide and left 0: A1 (level 3) would put its picture at 48, entirely
        // beyond the edge. A (level 2) puts it at 32, so only columns 32 to 39 are drawn.
        const int edge = 40;
        w.tree->setListColumnWidth(0, edge);
        const QImage image = render(*w.tree);
        // A1 (level 3): its picture would start at 48, beyond the edge: no picture,
        // no lines, no box, and its text area starts at the edge.
        const RowGeometry deep = geometry(*w.tree, rowOf(*w.tree, table.A1));
        // The label never starts left of its picture's place, and here it is clamped to the column
        // edge.
        QCOMPARE(deep.label.left(), edge);
        QCOMPARE(image.pixel(deep.boxX(3), deep.midY), base(*w.tree));
        QCOMPARE(image.pixel(deep.boxX(3), deep.top()), base(*w.tree));
        QCOMPARE(image.pixel(deep.boxX(2), deep.top()), base(*w.tree));
        // A (level 2): its picture starts at 32 and is cut at the edge, where the
        // row is cleared.
        const RowGeometry a = geometry(*w.tree, rowOf(*w.tree, table.A));
        const QImage pictures = strip();
        int drawn = 0;
        for (int dy = 0; dy < kPicture; ++dy) {
            // dx runs 0 to 7, never reaching the line column 8, so no lineCovers skip is needed.
            // The strip's index 0 is A's open picture. Columns 40 and 41 must be cleared to base.
            for (int dx = 0; dx < edge - a.pictureLeft(); ++dx) {
                const QRgb expected = pictures.pixel(dx, dy);
                if (expected == qRgb(0, 255, 255))
                    continue;
                ++drawn;
                QCOMPARE(image.pixel(a.pictureLeft() + dx, a.pictureTop + dy), expected);
            }
            QCOMPARE(image.pixel(edge, a.pictureTop + dy), base(*w.tree));
            QCOMPARE(image.pixel(edge + 1, a.pictureTop + dy), base(*w.tree));
        }
        QVERIFY(drawn > 0);
    }

    // The cut counts characters, not UTF-16 units, and never splits one.
    void longTextsArePaintedFromTheirFirst259Characters_data() {
        // One code point stored as two UTF-16 units: n258 + smile is 259 characters but 260 units.
        // The combining-accent row shows that a letter and its accent count as one character and
        // are dropped together.
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane
        const QString n258(258, QLatin1Char('n'));
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("painted");
        QTest::newRow("plain") << QString(300, QLatin1Char('n')) << QString(259, QLatin1Char('n'));
        QTest::newRow("pair as the 259th character stays whole")
            << n258 + smile + smile << n258 + smile;
        QTest::newRow("pair as the 260th character is left out")
            << n258 + "n" + smile << n258 + "n";
        QTest::newRow("an accent beyond the cut takes its letter along")
            << n258 + QString::fromUtf8("e\xCC\x81") << n258;
    }
    void longTextsArePaintedFromTheirFirst259Characters() {
        QFETCH(QString, name);
        QFETCH(QString, painted);
        TestTable table;
        table.entry(-2, name.toUtf8().constData(), "x");
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Without a limit the full name comes back. With 260, only the painted first 259
        // characters come back.
        QCOMPARE(w.tree->itemText(1, 0), name);
        QCOMPARE(w.tree->itemText(1, 0, 260), painted);
    }

    void fitText_data() {
        QTest::addColumn<QString>("text");
        // extra is the label width minus (text width + 4-pixel margin). The text stays whole only
        // with at least one pixel to spare: 1 keeps it, 0 shortens it. An empty text is kept even
        // with negative room.
        QTest::addColumn<int>("extra"); // label width minus (text width + margin)
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("empty") << QString() << -100 << true;
        QTest::newRow("one pixel to spare") << QStringLiteral("Gebäude") << 1 << true;
        QTest::newRow("exactly as wide: shortened") << QStringLiteral("Gebäude") << 0 << false;
        QTest::newRow("too wide") << QStringLiteral("Gebäude") << -20 << false;
        QTest::newRow("characters outside the basic plane")
            << QString::fromUtf8("\xF0\x9F\x9A\x97").repeated(12) << -30 << false;
        QTest::newRow("accented letters made of two code points") << QString::fromUtf8("Ge\xCC\x81"
                                                                                       "ba\xCC\x88"
                                                                                       "ude")
                                                                         .repeated(3)
                                                                  << -40 << false;
    }
    void fitText() {
        QFETCH(QString, text);
        QFETCH(int, extra);
        QFETCH(bool, unchanged);
        // A fixed family and size, so the widths each row derives stay the same between rows and
        // runs.
        const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
        // The label width handed to FitText, built from the text's own width so each row states
        // its room relative to the text.
        const int width = metrics.horizontalAdvance(text) + 4 + extra;
        const QString fitted = FitText(metrics, text, width, 4);
        if (unchanged) {
            QCOMPARE(fitted, text);
            return;
        }
        // A shortened result is a prefix of the text followed by "...".
        QVERIFY(fitted.endsWith(QStringLiteral("...")));
        const QString kept = fitted.chopped(3);
        QVERIFY(text.startsWith(kept));
        // The kept beginning ends after a whole character (grapheme), at least the first.
        const std::vector<qsizetype> ends = platform::graphemeEnds(text);
        const auto end = std::find(ends.begin(), ends.end(), kept.size());
        QVERIFY2(end != ends.end(), "cut inside a character");
        const int ellipsis = metrics.horizontalAdvance(QStringLiteral("..."));
        // Beyond the first character, the kept part plus "..." plus margin must be strictly
        // narrower than the width. The first character is kept even when it does not fit.
        if (end != ends.begin())
            QVERIFY(metrics.horizontalAdvance(kept) + ellipsis + 4 < width);
        // One character more would not fit (or would be the whole text).
        if (end + 1 < ends.end() - 1)
            QVERIFY(metrics.horizontalAdvance(text.left(*(end + 1))) + ellipsis + 4 >= width);
    }

    void fitTextKeepsOneCharacterWhenNothingFits() {
        const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
        // A 3-pixel label fits nothing, yet one character and "..." remain. For the one-character
        // text "W", this makes the result longer than the text itself.
        QCOMPARE(FitText(metrics, QStringLiteral("W"), 3, 4), QStringLiteral("W..."));
        QCOMPARE(FitText(metrics, QStringLiteral("Wagen"), 3, 4), QStringLiteral("W..."));
    }
};

QTEST_MAIN(TreeDrawingTest)
#include "tst_tree_drawing.moc"
