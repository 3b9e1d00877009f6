#include "register/store/asset_table.h"

#include "register/asset_words.h"
#include "register/store/iso_day.h"

#include <cstdio>

namespace {

constexpr const char* kSelectAssets =
    "SELECT a.id, a.revision, a.inventory, a.name, a.table_number, a.asset_group, a.acquired, "
    "a.net_cents, a.vat_cents, a.vat_percent_hundredths, a.basis_cents, a.kind, a.factor_num, "
    "a.factor_den, a.cap_num, a.cap_den, a.useful_life_months, a.memo, a.software, a.law_rule, "
    "a.law_source, a.input_tax_deduction, a.disposal_month_counts, a.takeover_year, "
    "a.takeover_book_cents, a.supplier, a.document, a.note, d.disposed, d.kind, "
    "d.proceeds_cents FROM asset a LEFT JOIN disposal d ON d.asset_id = a.id ";

// A row of kSelectAssets; false when a stored word or day is not one this
// program knows (a file changed by hand).
bool AssetFromRow(const db::SqliteStatement& row, Asset& asset) {
    asset.id = row.columnInt(0);
    asset.revision = row.columnInt(1);
    asset.inventory = row.columnText(2);
    asset.name = row.columnText(3);
    asset.tableNumber = row.columnText(4);
    const auto group = GroupFromWord(row.columnText(5));
    const auto acquired = DayFromIso(row.columnText(6));
    asset.net = row.columnInt(7);
    asset.vat = row.columnInt(8);
    asset.vatPercentHundredths = static_cast<int>(row.columnInt(9));
    asset.basis = row.columnInt(10);
    const auto kind = KindFromWord(row.columnText(11));
    asset.rule.factor = {row.columnInt(12), row.columnInt(13)};
    asset.rule.cap = {row.columnInt(14), row.columnInt(15)};
    asset.rule.usefulLifeMonths = static_cast<int>(row.columnInt(16));
    asset.memo = row.columnInt(17) != 0;
    asset.software = row.columnInt(18) != 0;
    asset.lawRule = row.columnText(19);
    asset.lawSource = row.columnText(20);
    asset.inputTaxDeduction = row.columnInt(21) != 0;
    asset.disposalMonthCounts = row.columnInt(22) != 0;
    asset.takeover.reset();
    if (!row.columnIsNull(23))
        asset.takeover = Takeover{static_cast<int>(row.columnInt(23)), row.columnInt(24)};
    asset.supplier = row.columnText(25);
    asset.document = row.columnText(26);
    asset.note = row.columnText(27);
    asset.disposal.reset();
    if (!row.columnIsNull(28)) {
        const auto date = DayFromIso(row.columnText(28));
        const auto disposalKind = DisposalFromWord(row.columnText(29));
        if (!date || !disposalKind)
            return false;
        asset.disposal = Disposal{*date, *disposalKind, row.columnInt(30)};
    }
    if (!group || !acquired || !kind)
        return false;
    asset.group = *group;
    asset.acquired = *acquired;
    asset.kind = *kind;
    return true;
}

// Binds every column but the id, in the order of the insert and the update.
void BindAssetFields(db::SqliteStatement& statement, const Asset& asset) {
    statement.bind(2, asset.revision)
        .bind(3, asset.inventory)
        .bind(4, asset.name)
        .bind(5, asset.tableNumber)
        .bind(6, GroupWord(asset.group))
        .bind(7, IsoDay(asset.acquired))
        .bind(8, asset.net)
        .bind(9, asset.vat)
        .bind(10, std::int64_t(asset.vatPercentHundredths))
        .bind(11, asset.basis)
        .bind(12, KindWord(asset.kind))
        .bind(13, asset.rule.factor.num)
        .bind(14, asset.rule.factor.den)
        .bind(15, asset.rule.cap.num)
        .bind(16, asset.rule.cap.den)
        .bind(17, std::int64_t(asset.rule.usefulLifeMonths))
        .bind(18, std::int64_t(asset.memo))
        .bind(19, std::int64_t(asset.software))
        .bind(20, asset.lawRule)
        .bind(21, asset.lawSource)
        .bind(22, std::int64_t(asset.inputTaxDeduction))
        .bind(23, std::int64_t(asset.disposalMonthCounts))
        .bind(25, asset.supplier)
        .bind(26, asset.document)
        .bind(27, asset.note);
    if (asset.takeover)
        statement.bind(24, std::int64_t(asset.takeover->year)).bind(28, asset.takeover->bookValue);
    else
        statement.bindNull(24).bindNull(28);
}

bool WriteDisposal(db::SqliteConnection& db, const Asset& asset) {
    db::SqliteStatement clear(db, "DELETE FROM disposal WHERE asset_id = ?1");
    if (!clear.bind(1, asset.id).run())
        return false;
    if (!asset.disposal)
        return true;
    db::SqliteStatement insert(db, "INSERT INTO disposal (asset_id, disposed, kind, "
                                   "proceeds_cents) VALUES (?1, ?2, ?3, ?4)");
    return insert.bind(1, asset.id)
        .bind(2, IsoDay(asset.disposal->date))
        .bind(3, DisposalWord(asset.disposal->kind))
        .bind(4, asset.disposal->proceeds)
        .run();
}

} // namespace

RowsRead ReadAllAssets(db::SqliteConnection& db, std::vector<Asset>& assets) {
    db::SqliteStatement query(db, (std::string(kSelectAssets) + "ORDER BY a.id").c_str());
    assets.clear();
    while (query.step()) {
        Asset asset;
        if (!AssetFromRow(query, asset))
            return RowsRead::UnknownWords;
        assets.push_back(std::move(asset));
    }
    return query.done() ? RowsRead::Done : RowsRead::Failed;
}

std::optional<Asset> ReadAsset(db::SqliteConnection& db, std::int64_t id) {
    db::SqliteStatement query(db, (std::string(kSelectAssets) + "WHERE a.id = ?1").c_str());
    query.bind(1, id);
    Asset asset;
    if (query.step() && AssetFromRow(query, asset))
        return asset;
    return std::nullopt;
}

bool InsertAssetRow(db::SqliteConnection& db, Asset& asset) {
    db::SqliteStatement insert(
        db, "INSERT INTO asset (id, revision, inventory, name, table_number, asset_group, "
            "acquired, net_cents, vat_cents, vat_percent_hundredths, basis_cents, kind, "
            "factor_num, factor_den, cap_num, cap_den, useful_life_months, memo, software, "
            "law_rule, law_source, input_tax_deduction, disposal_month_counts, takeover_year, "
            "supplier, document, note, takeover_book_cents) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
            "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, "
            "?25, ?26, ?27, ?28)");
    if (asset.id > 0)
        insert.bind(1, asset.id);
    else
        insert.bindNull(1);
    BindAssetFields(insert, asset);
    if (!insert.run())
        return false;
    asset.id = db.lastInsertId();
    return WriteDisposal(db, asset);
}

bool UpdateAssetRow(db::SqliteConnection& db, const Asset& asset) {
    db::SqliteStatement update(
        db, "UPDATE asset SET revision = ?2, inventory = ?3, name = ?4, table_number = ?5, "
            "asset_group = ?6, acquired = ?7, net_cents = ?8, vat_cents = ?9, "
            "vat_percent_hundredths = ?10, basis_cents = ?11, kind = ?12, factor_num = ?13, "
            "factor_den = ?14, cap_num = ?15, cap_den = ?16, useful_life_months = ?17, "
            "memo = ?18, software = ?19, law_rule = ?20, law_source = ?21, "
            "input_tax_deduction = ?22, disposal_month_counts = ?23, takeover_year = ?24, "
            "supplier = ?25, document = ?26, note = ?27, takeover_book_cents = ?28 "
            "WHERE id = ?1");
    update.bind(1, asset.id);
    BindAssetFields(update, asset);
    return update.run() && WriteDisposal(db, asset);
}

bool DeleteAssetRow(db::SqliteConnection& db, std::int64_t id) {
    db::SqliteStatement remove(db, "DELETE FROM asset WHERE id = ?1");
    return remove.bind(1, id).run();
}

bool InventoryTaken(db::SqliteConnection& db, const std::string& inventory,
                    std::int64_t otherThan) {
    db::SqliteStatement query(db, "SELECT 1 FROM asset WHERE inventory = ?1 AND id <> ?2");
    query.bind(1, inventory).bind(2, otherThan);
    return query.step();
}

std::string NextInventoryNumber(db::SqliteConnection& db) {
    // Only numbers of the generated shape count; the four digits grow to more
    // past 9999, which the GLOB still matches as digits.
    db::SqliteStatement query(
        db, "SELECT max(CAST(substr(inventory, 3) AS INTEGER)) FROM asset "
            "WHERE inventory GLOB 'A-[0-9][0-9][0-9][0-9]*' "
            "AND substr(inventory, 3) NOT GLOB '*[^0-9]*' AND length(inventory) <= 20");
    std::int64_t highest = 0;
    if (query.step() && !query.columnIsNull(0))
        highest = query.columnInt(0);
    char text[32];
    std::snprintf(text, sizeof text, "A-%04lld", static_cast<long long>(highest + 1));
    return text;
}
