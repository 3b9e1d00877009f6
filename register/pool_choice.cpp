#include "register/pool_choice.h"

#include "register/asset_group.h"
#include "register/asset_words.h"
#include "register/cent_arithmetic.h"

#include <cmath>

namespace {

// Names at most this many assets in a refusal.
constexpr int kNamedAssets = 5;

Cents EuroToCents(double euros) {
    return static_cast<Cents>(std::llround(euros * 100.0));
}

std::string Named(const Asset& asset) {
    return (asset.inventory.empty() ? std::string("#") + std::to_string(asset.id)
                                    : asset.inventory) +
           " „" + asset.name + "“";
}

} // namespace

std::optional<std::string> PoolChoiceRefusal(int year, bool choose, std::span<const Asset> assets,
                                             const LawTable& law) {
    const PoolRule* rule = RuleOn(law.pool, year * 10000 + 101);
    const std::string yearText = std::to_string(year);
    if (!rule)
        return choose ? std::optional<std::string>("Einen Sammelposten gibt es erst für "
                                                   "Anschaffungen ab dem 01.01.2008.")
                      : std::nullopt;
    if (rule->mandatory)
        return choose ? std::nullopt
                      : std::optional<std::string>("Für " + yearText +
                                                   " ist der Sammelposten vorgeschrieben "
                                                   "(" +
                                                   rule->source + ").");
    const Cents lower = EuroToCents(rule->lower);
    const Cents upper = EuroToCents(rule->upper);
    const LowValueRule* lowValue = RuleOn(law.lowValue, year * 10000 + 101);
    const Cents lowValueLimit = lowValue ? EuroToCents(lowValue->limit) : 0;
    std::string blocking;
    int named = 0;
    int count = 0;
    for (const Asset& asset : assets) {
        if (asset.acquired / 10000 != year || asset.takeover)
            continue;
        bool blocks = false;
        if (choose)
            blocks = asset.kind != AssetKind::Pool && asset.net > lower && asset.net <= upper &&
                     CountsAsMovable(asset.group, asset.software, asset.net, lowValueLimit);
        else
            blocks = asset.kind == AssetKind::Pool;
        if (!blocks)
            continue;
        ++count;
        if (named++ < kNamedAssets)
            blocking += (blocking.empty() ? "" : ", ") + Named(asset) + " (" +
                        std::string(KindWord(asset.kind)) + ", " + GermanEuro(asset.net) +
                        " netto)";
    }
    if (count == 0)
        return std::nullopt;
    if (count > kNamedAssets)
        blocking += " und " + std::to_string(count - kNamedAssets) + " weitere";
    if (choose)
        return "Der Sammelposten für " + yearText +
               " kann nicht gebildet werden: er müsste alle "
               "beweglichen Wirtschaftsgüter über " +
               GermanEuro(lower) + " bis " + GermanEuro(upper) +
               " netto des Jahres aufnehmen (§ 6 Abs. 2a Satz 5 EStG), "
               "diese werden anders abgeschrieben: " +
               blocking + ".";
    return "Die Wahl des Sammelpostens für " + yearText +
           " lässt sich nicht zurücknehmen, "
           "solange Anlagen in ihm stehen: " +
           blocking + ".";
}
