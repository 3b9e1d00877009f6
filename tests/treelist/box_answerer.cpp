#include "box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

BoxAnswerer::BoxAnswerer(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers)) {
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answerActiveBox);
    m_timer.start(5);
}

void BoxAnswerer::answerActiveBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == m_answered || !box->isVisible())
        return;
    m_answered = box;
    boxes.append(Box{box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    QAbstractButton* button = m_answers.isEmpty() ? nullptr : box->button(m_answers.takeFirst());
    if (!button) {
        unexpected = true;
        box->done(QMessageBox::Cancel);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}
