#include "app/register_texts.h"

#include "register/asset_words.h"

#include <QDate>
#include <QRegularExpression>

QString RegisterAmountText(Cents cents) {
    const bool negative = cents < 0;
    // Cents of at most 10^13 EUR: the magnitude stays in range.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                                  : static_cast<unsigned long long>(cents);
    QString euros = QString::number(magnitude / 100);
    for (qsizetype at = euros.size() - 3; at > 0; at -= 3)
        euros.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + euros + QLatin1Char(',') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString RegisterDayText(RegisterDay day) {
    return QStringLiteral("%1.%2.%3")
        .arg(day % 100, 2, 10, QLatin1Char('0'))
        .arg(day / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(day / 10000, 4, 10, QLatin1Char('0'));
}

QString UsefulLifeText(const Asset& asset) {
    if (asset.kind == AssetKind::LowValue || asset.kind == AssetKind::Pool)
        return QStringLiteral("–");
    const int months = asset.rule.usefulLifeMonths;
    if (months <= 0)
        return QStringLiteral("–");
    if (months % 12 != 0)
        return QStringLiteral("%1 Monate").arg(months);
    return months == 12 ? QStringLiteral("1 Jahr") : QStringLiteral("%1 Jahre").arg(months / 12);
}

QString MethodText(const Asset& asset) {
    switch (asset.kind) {
    case AssetKind::Ordinary:
        return DecliningRateOf(asset.rule).num != 0 ? QStringLiteral("degressiv")
                                                    : QStringLiteral("linear");
    case AssetKind::LowValue:
        return QStringLiteral("GWG");
    case AssetKind::Pool:
        return QStringLiteral("Sammelposten");
    case AssetKind::OneYear:
        return QStringLiteral("Einjahres-AfA");
    case AssetKind::Electric:
        return QStringLiteral("E-Fahrzeug");
    }
    return {};
}

QString StatusText(AssetStatus status) {
    const std::string_view word = StatusWord(status);
    return QString::fromUtf8(word.data(), qsizetype(word.size()));
}

QString GroupText(AssetGroup group) {
    const std::string_view caption = GroupCaption(group);
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

std::optional<Cents> ParseRegisterAmount(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})*|\\d{1,13})(?:,(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString euros = match.captured(1);
    euros.remove(QLatin1Char('.'));
    if (euros.size() > 13)
        return std::nullopt;
    const QString cents = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return Cents(euros.toLongLong() * 100 + cents.toInt());
}

std::optional<RegisterDay> ParseRegisterDayText(const QString& text) {
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date.year() * 10000 + date.month() * 100 + date.day();
}
