// Draws one banner picture of the banner column (79 x 550 pixels) as a JPEG:
//   norvalo_banner_generator OUT.jpg BACKGROUND TEXTCOLOUR TITLE BODY FOOTER
// Colours are #rrggbb; a '|' in a text breaks the line there.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

constexpr int kWidth = 79;
constexpr int kHeight = 550;

void drawBlock(QPainter& painter, const QRect& area, const QString& text, int pixelSize,
               bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    painter.setFont(font);
    QString lines = text;
    lines.replace(QLatin1Char('|'), QLatin1Char('\n'));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, lines);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s OUT.jpg BACKGROUND TEXTCOLOUR TITLE BODY FOOTER\n",
                     argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QColor background(QString::fromUtf8(argv[2]));
    const QColor ink(QString::fromUtf8(argv[3]));

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    // A thin frame and two rules part title, body and footer.
    painter.drawRect(3, 3, kWidth - 7, kHeight - 7);
    painter.drawLine(12, 170, kWidth - 13, 170);
    painter.drawLine(12, 420, kWidth - 13, 420);
    drawBlock(painter, QRect(5, 20, kWidth - 10, 140), QString::fromUtf8(argv[4]), 15, true);
    drawBlock(painter, QRect(5, 180, kWidth - 10, 230), QString::fromUtf8(argv[5]), 12, false);
    drawBlock(painter, QRect(5, 430, kWidth - 10, 110), QString::fromUtf8(argv[6]), 10, false);
    painter.end();

    if (!image.save(QString::fromUtf8(argv[1]), "JPG", 90)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
