#include "app/law_hint_line.h"

#include "platform/contrast.h"
#include "platform/control_id.h"
#include "platform/dialog_template.h"

#include <algorithm>

namespace {

bool sameHints(const std::vector<LawHint>& a, const std::vector<LawHint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LawHint& x, const LawHint& y) { return x.text == y.text; });
}

QString toolTipOf(const std::vector<LawHint>& hints) {
    QString tip;
    for (const LawHint& hint : hints) {
        if (!tip.isEmpty())
            tip += QStringLiteral("\n\n");
        tip += QString::fromStdString(hint.text);
        if (!hint.source.empty())
            tip += QStringLiteral("\nQuelle: ") + QString::fromStdString(hint.source);
    }
    return tip;
}

// A widget's own description, kept the first time hints are added to it.
const char* const kOwnDescription = "ownAccessibleDescription";

void describeWith(QWidget* widget, const QString& hints) {
    QVariant own = widget->property(kOwnDescription);
    if (!own.isValid()) {
        own = widget->accessibleDescription();
        widget->setProperty(kOwnDescription, own);
    }
    const QString base = own.toString();
    widget->setAccessibleDescription(
        hints.isEmpty() || base.isEmpty() ? base + hints : base + QLatin1Char('\n') + hints);
}

} // namespace

// As many hints as the line's two rows hold, the others counted at the end.
QString LawHintLine::fittingText() const {
    const auto fits = [this](const QString& text) {
        return fontMetrics()
                   .boundingRect(QRect(0, 0, width(), 10 * height()), Qt::TextWordWrap, text)
                   .height() <= height();
    };
    const auto more = [](size_t count) {
        if (count == 0)
            return QString();
        return count == 1 ? QStringLiteral(" (+1 weiterer Hinweis im Tooltip)")
                          : QStringLiteral(" (+%1 weitere Hinweise im Tooltip)").arg(count);
    };
    QString text;
    for (size_t shown = 0; shown < m_hints.size(); ++shown) {
        const QString next = (shown > 0 ? text + QLatin1Char(' ') : QString()) +
                             QString::fromStdString(m_hints[shown].text);
        if (shown > 0 && !fits(next + more(m_hints.size() - shown - 1)))
            return text + more(m_hints.size() - shown);
        text = next;
    }
    return text;
}

QColor LawHintLine::HintColourFor(const QPalette& palette) {
    return platform::WithContrast(QColor(150, 30, 0), palette.color(QPalette::Window),
                                  platform::kTextContrast);
}

LawHintLine::LawHintLine(QWidget* dialog) : QLabel(dialog) {
    platform::setControlId(this, kControlId);
    setGeometry(platform::dialogUnitsToPixels(QRect(kX, kY, kWidth, kHeight),
                                              platform::dialogBaseUnits(dialog->font())));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    // Read-only text the keyboard reaches (Tab); the focus is its caret.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, HintColourFor(colours));
    setPalette(colours);
    hide();
}

void LawHintLine::showHints(std::vector<LawHint> hints) {
    if (sameHints(hints, m_hints))
        return;
    m_hints = std::move(hints);
    setText(fittingText());
    setToolTip(toolTipOf(m_hints));
    setAccessibleDescription(toolTip());
    setVisible(!m_hints.empty());
    describeHints();
}

void LawHintLine::describeHintsOn(QWidget* widget) {
    m_described.emplace_back(widget);
    describeWith(widget, QString::fromStdString(JoinHintTexts(m_hints, "\n")));
}

// Qt offers no announcement: a screen reader speaks a changed description of
// the focused control, so the hints go where the user is.
void LawHintLine::describeHints() {
    const QString hints = QString::fromStdString(JoinHintTexts(m_hints, "\n"));
    for (const QPointer<QWidget>& widget : m_described)
        if (widget)
            describeWith(widget, hints);
    QWidget* field = window()->focusWidget();
    const bool ownOrDescribed = field == this || std::find(m_described.begin(), m_described.end(),
                                                           field) != m_described.end();
    if (m_editedField && m_editedField != field)
        describeWith(m_editedField, QString()); // back to its own
    m_editedField = nullptr;
    if (field && !ownOrDescribed && field->window() == window()) {
        describeWith(field, hints);
        m_editedField = field;
    }
}
