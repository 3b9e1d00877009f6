// The texts Qt draws itself are German under the C locale, as the window is.

#include "app/german_qt_texts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TstGermanQtTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtonsReadGerman_data();
    void standardButtonsReadGerman();
};

void TstGermanQtTexts::initTestCase() {
    QCOMPARE(qgetenv("LC_ALL"), QByteArray("C"));
    QVERIFY2(InstallGermanQtTexts(*QCoreApplication::instance()),
             "Qt's German translation (qt6-translations-l10n) is not installed");
}

void TstGermanQtTexts::standardButtonsReadGerman_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "&Ja";
    QTest::newRow("No") << int(QMessageBox::No) << "&Nein";
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Abbrechen";
    QTest::newRow("Ok") << int(QMessageBox::Ok) << "OK";
}

void TstGermanQtTexts::standardButtonsReadGerman() {
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto standard = static_cast<QMessageBox::StandardButton>(button);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                    standard);
    QCOMPARE(box.button(standard)->text(), text);
    QDialogButtonBox buttons(static_cast<QDialogButtonBox::StandardButton>(button));
    QCOMPARE(buttons.button(static_cast<QDialogButtonBox::StandardButton>(button))->text(), text);
}

QTEST_MAIN(TstGermanQtTexts)
#include "tst_german_qt_texts.moc"
