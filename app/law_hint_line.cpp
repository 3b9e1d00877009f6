#include "app/law_hint_line.h"

#include "platform/control_id.h"
#include "platform/dialog_template.h"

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

LawHintLine::LawHintLine(QWidget* dialog) : QLabel(dialog) {
    platform::setControlId(this, kControlId);
    setGeometry(platform::dialogUnitsToPixels(QRect(kX, kY, kWidth, kHeight),
                                              platform::dialogBaseUnits(dialog->font())));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(150, 30, 0));
    setPalette(colours);
    hide();
}

void LawHintLine::showHints(std::vector<LawHint> hints) {
    if (sameHints(hints, m_hints))
        return;
    m_hints = std::move(hints);
    setText(fittingText());
    setToolTip(toolTipOf(m_hints));
    setVisible(!m_hints.empty());
}
