// The contrast of every colour pair the window draws, computed from a light
// and a dark palette: text stands out from its background by 4.5:1, lines
// and boxes of controls by 3:1.
#include "app/law_hint_line.h"
#include "media/link_colours.h"
#include "media/link_ctrl.h"
#include "platform/contrast.h"
#include "recordstore/tree_line_colours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

QPalette lightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// A dark palette as desktops set it, with the link colours of a light one
// left in place: the dark blue and purple that are unreadable on it.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(49, 54, 59));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::Button, QColor(49, 54, 59));
    dark.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    dark.setColor(QPalette::Mid, QColor(65, 70, 76));
    dark.setColor(QPalette::Link, QColor(10, 36, 106));
    dark.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    return dark;
}

QPalette paletteNamed(const QString& name) {
    return name == QLatin1String("dark") ? darkPalette() : lightPalette();
}

} // namespace

class TestColourContrast : public QObject {
    Q_OBJECT
private slots:
    void ratiosOfKnownPairs_data();
    void ratiosOfKnownPairs();
    void withContrastReachesTheMinimum_data();
    void withContrastReachesTheMinimum();
    void windowColoursStandOut_data();
    void windowColoursStandOut();
    void widgetsTakeTheirColoursFromThePalette_data();
    void widgetsTakeTheirColoursFromThePalette();
};

void TestColourContrast::ratiosOfKnownPairs_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("equal colours") << QColor(120, 50, 200) << QColor(120, 50, 200) << 1.0;
    QTest::newRow("grey 119 on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
    QTest::newRow("pure blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("old tree lines on white") << QColor(192, 192, 192) << QColor(Qt::white) << 1.82;
}

void TestColourContrast::ratiosOfKnownPairs() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(platform::ContrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(platform::ContrastRatio(a, b))));
}

void TestColourContrast::withContrastReachesTheMinimum_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("enough already") << QColor(Qt::blue) << QColor(Qt::white) << 4.5 << true;
    QTest::newRow("light grey on white darkens")
        << QColor(192, 192, 192) << QColor(Qt::white) << 3.0 << false;
    QTest::newRow("dark blue on dark grey lightens")
        << QColor(10, 36, 106) << QColor(49, 54, 59) << 4.5 << false;
    QTest::newRow("the background's own colour")
        << QColor(49, 54, 59) << QColor(49, 54, 59) << 4.5 << false;
    QTest::newRow("on middle grey, the hardest case")
        << QColor(118, 118, 118) << QColor(118, 118, 118) << 4.5 << false;
}

void TestColourContrast::withContrastReachesTheMinimum() {
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(double, minimum);
    QFETCH(bool, unchanged);
    const QColor result = platform::WithContrast(colour, background, minimum);
    QVERIFY2(platform::ContrastRatio(result, background) >= minimum,
             qPrintable(QString::number(platform::ContrastRatio(result, background))));
    QCOMPARE(result == colour, unchanged);
}

void TestColourContrast::windowColoursStandOut_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("pair");
    for (const char* palette : {"light", "dark"})
        for (const char* pair :
             {"link on button", "link on window", "visited link on button", "hot link on window",
              "hint on window", "tree lines on rows", "tree box edge on rows", "tree sign in box"})
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(palette, pair)))
                << QString::fromLatin1(palette) << QString::fromLatin1(pair);
}

void TestColourContrast::windowColoursStandOut() {
    QFETCH(QString, palette);
    QFETCH(QString, pair);
    const QPalette p = paletteNamed(palette);
    const QColor button = p.color(QPalette::Button);
    const QColor window = p.color(QPalette::Window);
    const TreeLineColours tree = TreeLineColoursFor(p);
    struct Pair {
        QColor front, back;
        double minimum;
    };
    const std::map<QString, Pair> pairs = {
        {"link on button", {LinkColoursFor(p, button).link, button, 4.5}},
        {"link on window", {LinkColoursFor(p, window).link, window, 4.5}},
        {"visited link on button", {LinkColoursFor(p, button).visited, button, 4.5}},
        {"hot link on window", {LinkColoursFor(p, window).hot, window, 4.5}},
        {"hint on window", {LawHintLine::HintColourFor(p), window, 4.5}},
        {"tree lines on rows", {tree.lines, p.color(QPalette::Base), 3.0}},
        {"tree box edge on rows", {tree.boxBorder, p.color(QPalette::Base), 3.0}},
        {"tree sign in box", {tree.sign, tree.boxFill, 4.5}},
    };
    const Pair& checked = pairs.at(pair);
    const double ratio = platform::ContrastRatio(checked.front, checked.back);
    QVERIFY2(ratio >= checked.minimum, qPrintable(QString::number(ratio)));
}

void TestColourContrast::widgetsTakeTheirColoursFromThePalette_data() {
    QTest::addColumn<QString>("palette");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

// The link and the hint line use the palette the desktop gives them, and
// follow a change of it.
void TestColourContrast::widgetsTakeTheirColoursFromThePalette() {
    QFETCH(QString, palette);
    QWidget window;
    window.setPalette(lightPalette());
    auto* opaque = new ZEVAZAvedOvur(&window);
    auto* transparent = new ZEVAZAvedOvur(&window);
    transparent->SetTransparentBackground();
    window.setPalette(paletteNamed(palette));
    auto* hint = new LawHintLine(&window);
    for (ZEVAZAvedOvur* link : {opaque, transparent}) {
        QCOMPARE(link->m_crLink, LinkColoursFor(link->palette(), link->shownBackground()).link);
        QVERIFY(platform::ContrastRatio(link->m_crLink, link->shownBackground()) >= 4.5);
        QVERIFY(platform::ContrastRatio(link->m_crVisited, link->shownBackground()) >= 4.5);
    }
    QCOMPARE(transparent->shownBackground(), window.palette().color(QPalette::Window));
    const QPalette shown = hint->palette();
    QVERIFY(platform::ContrastRatio(shown.color(QPalette::WindowText),
                                    shown.color(QPalette::Window)) >= 4.5);
}

QTEST_MAIN(TestColourContrast)
#include "tst_colour_contrast.moc"
