#include "register/export/journal_accounts.h"

#include <QString>
#include <QStringList>

namespace {

enum class AccountClass { Assets, Income, Expenses };

AccountClass ClassOf(AccountPurpose purpose) {
    switch (purpose) {
    case AccountPurpose::Asset:
    case AccountPurpose::LowValueAsset:
    case AccountPurpose::PoolAsset:
        return AccountClass::Assets;
    case AccountPurpose::ProceedsLoss:
    case AccountPurpose::ProceedsGain:
        return AccountClass::Income;
    default:
        return AccountClass::Expenses;
    }
}

std::string KeyOf(AccountRef account) {
    std::string key = AccountPurposeWord(account.purpose);
    if (PurposeDependsOnGroup(account.purpose))
        key += std::string(":") + AssetGroupWord(account.group);
    return key;
}

} // namespace

std::string JournalAccounts::nameOf(AccountRef account) const {
    const auto path = paths.find(KeyOf(account));
    if (path == paths.end())
        return {};
    const AccountClass accountClass = ClassOf(account.purpose);
    const std::string& root = accountClass == AccountClass::Assets   ? assets
                              : accountClass == AccountClass::Income ? income
                                                                     : expenses;
    return root + ":" + path->second;
}

JournalAccounts DefaultJournalAccounts() {
    JournalAccounts accounts;
    accounts.paths = {
        {"afa:immateriell", "AfA:Immaterielle-Wirtschaftsgüter"},
        {"afa:kfz", "AfA:Kraftfahrzeuge"},
        {"afa:buero", "AfA:Büroausstattung"},
        {"afa:beweglich", "AfA:Andere-bewegliche-Wirtschaftsgüter"},
        {"gwg", "GWG-Sofortabschreibung"},
        {"sammelposten", "Auflösung-Sammelposten"},
        {"restbuchwert_verlust", "Restbuchwert-Anlagenabgänge"},
        {"restbuchwert_gewinn", "Restbuchwert-Anlagenabgänge"},
        {"erloes_verlust", "Anlagenverkäufe"},
        {"erloes_gewinn", "Anlagenverkäufe"},
        {"anlage:immateriell", "Anlagen:Immaterielle-Wirtschaftsgüter"},
        {"anlage:kfz", "Anlagen:Kraftfahrzeuge"},
        {"anlage:buero", "Anlagen:Büroausstattung"},
        {"anlage:beweglich", "Anlagen:Andere-bewegliche-Wirtschaftsgüter"},
        {"anlage_gwg", "Anlagen:GWG"},
        {"anlage_sammelposten", "Anlagen:Sammelposten"},
    };
    return accounts;
}

std::optional<std::string> JournalAccountNameProblem(const std::string& name) {
    const QStringList components = QString::fromStdString(name).split(':');
    if (components.size() < 2)
        return "Kontoname \"" + name + "\" braucht eine Wurzel und mindestens einen Teil";
    for (const QString& component : components) {
        if (component.isEmpty())
            return "Kontoname \"" + name + "\" hat einen leeren Teil";
        if (!component.front().isUpper() && !component.front().isDigit())
            return "Teil \"" + component.toStdString() + "\" von \"" + name +
                   "\" beginnt nicht mit einem Großbuchstaben oder einer Ziffer";
        for (QChar c : component)
            if (!c.isLetterOrNumber() && c != '-')
                return "Kontoname \"" + name + "\" enthält ein Zeichen außer Buchstaben, " +
                       "Ziffern und -";
    }
    return std::nullopt;
}
