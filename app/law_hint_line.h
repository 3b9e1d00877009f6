#pragma once

#include "calc/law_hints.h"

#include <QLabel>
#include <QPointer>

#include <string>
#include <vector>

// The line above the schedule that tells where the law in force at the date of
// acquisition departs from the schedule. It sits in the free band right of the
// partner link, over the template's hidden advertising line, and moves no
// control of the template; empty when no hint applies. Its tooltip gives each
// hint with its source. It takes the keyboard focus as read-only text, so that
// a screen reader reads it, with every hint and source as its description.
class LawHintLine : public QLabel {
    Q_OBJECT
public:
    // Not a control of the dialog template: created with the window.
    static constexpr int kControlId = 1050;
    // Its place in dialog units, between the partner link and the check box
    // "Nach Rechtsstand rechnen", above the top separator line.
    static constexpr int kX = 205, kY = 2, kWidth = 328, kHeight = 22;

    explicit LawHintLine(QWidget* dialog);

    // The hints' colour: a dark red, made readable on the palette's window.
    static QColor HintColourFor(const QPalette& palette);

    // Shows `hints` (nothing when empty); the same hints again change nothing.
    void showHints(std::vector<LawHint> hints);
    const std::vector<LawHint>& hints() const { return m_hints; }

    // The widget's accessible description carries the current hints after its
    // own (the plan's, say); so does the field being edited when they change.
    void describeHintsOn(QWidget* widget);

private:
    QString fittingText() const;
    void describeHints();

    std::vector<LawHint> m_hints;
    std::vector<QPointer<QWidget>> m_described;
    QPointer<QWidget> m_editedField; // the last field given the hints
};
