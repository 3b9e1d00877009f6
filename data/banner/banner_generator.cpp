// Draws the pictures of the banner column (79 x 550 pixels) as JPEG files:
//   norvalo_banner_generator OUT.jpg BACKGROUND TEXTCOLOUR TITLE BODY FOOTER
//   norvalo_banner_generator --first OUT
// Colours are #rrggbb; a '|' in a text breaks the line there. --first draws
// the picture the column shows before the banner list takes over.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWidth = 79;
constexpr int kHeight = 550;

// The text in its area, centred; its font shrinks from pixelSize until no
// line is wider than the area and the lines fit its height.
void drawBlock(QPainter& painter, const QRect& area, const QString& text, int pixelSize,
               bool bold) {
    QString lines = text;
    lines.replace(QLatin1Char('|'), QLatin1Char('\n'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    for (; pixelSize > 6; --pixelSize) {
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= area.width() &&
            metrics.boundingRect(area, Qt::AlignHCenter, lines).height() <= area.height())
            break;
    }
    painter.setFont(font);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, lines);
}

// The first picture: a blue column with the program's subject and a falling
// row of bars, like a schedule's book values.
QImage drawFirstPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x2e, 0x62, 0xa6));
    sky.setColorAt(1, QColor(0x1a, 0x35, 0x5e));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    drawBlock(painter, QRect(4, 24, kWidth - 8, 30), QStringLiteral("AfA"), 20, true);
    drawBlock(painter, QRect(4, 60, kWidth - 8, 60),
              QString::fromUtf8("Abschreibung|richtig|berechnen"), 11, false);
    const QColor bar(0xd4, 0xe2, 0xf6);
    const int barWidth = 11;
    const int gap = 5;
    const int left = (kWidth - 4 * barWidth - 3 * gap) / 2;
    const int heights[] = {122, 88, 52, 26};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(left + i * (barWidth + gap), 500 - heights[i], barWidth, heights[i], bar);
    return image;
}

QImage drawBanner(char** texts) {
    const QColor background(QString::fromUtf8(texts[0]));
    const QColor ink(QString::fromUtf8(texts[1]));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    // A thin frame and two rules part title, body and footer.
    painter.drawRect(3, 3, kWidth - 7, kHeight - 7);
    painter.drawLine(12, 170, kWidth - 13, 170);
    painter.drawLine(12, 420, kWidth - 13, 420);
    // Inside the frame with two pixels to spare on either side.
    const int inner = kWidth - 14;
    drawBlock(painter, QRect(7, 20, inner, 140), QString::fromUtf8(texts[2]), 15, true);
    drawBlock(painter, QRect(7, 180, inner, 230), QString::fromUtf8(texts[3]), 12, false);
    drawBlock(painter, QRect(7, 430, inner, 110), QString::fromUtf8(texts[4]), 10, false);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const bool first = argc == 3 && std::strcmp(argv[1], "--first") == 0;
    if (argc != 7 && !first) {
        std::fprintf(stderr,
                     "usage: %s OUT.jpg BACKGROUND TEXTCOLOUR TITLE BODY FOOTER\n"
                     "       %s --first OUT\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const char* const out = first ? argv[2] : argv[1];
    const QImage image = first ? drawFirstPicture() : drawBanner(argv + 2);
    // Named by the caller, whatever its extension: always a JPEG file.
    if (!image.save(QString::fromUtf8(out), "JPG", 90)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out);
        return 1;
    }
    return 0;
}
