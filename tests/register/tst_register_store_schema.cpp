// The register file's schema: every field of an asset comes back as stored,
// the constraints refuse rows that cannot be right, and the file is made and
// found where it belongs.

#include "register/store/register_location.h"
#include "register/store/register_store.h"
#include "tests/register/register_store_fixture.h"

#include <QTest>

#include <functional>

// Registering this type lets a QTest data column hold a std::function, so each row of
// constraintsRefuseBadRows_data can carry its own spoiling lambda, which QFETCH reads back by the
// same type.
Q_DECLARE_METATYPE(std::function<void(Asset&)>)

namespace {

// Compares two assets field by field. The rule's factor and cap are compared through numerator and
// denominator. A failing QCOMPARE returns from this helper, not from the test slot, but the test
// is still marked as failed.
void CompareAssets(const Asset& a, const Asset& b) {
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.revision, b.revision);
    QCOMPARE(a.inventory, b.inventory);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.tableNumber, b.tableNumber);
    QCOMPARE(a.group, b.group);
    QCOMPARE(a.acquired, b.acquired);
    QCOMPARE(a.net, b.net);
    QCOMPARE(a.vat, b.vat);
    QCOMPARE(a.vatPercentHundredths, b.vatPercentHundredths);
    QCOMPARE(a.basis, b.basis);
    QCOMPARE(a.kind, b.kind);
    QCOMPARE(a.rule.factor.num, b.rule.factor.num);
    QCOMPARE(a.rule.factor.den, b.rule.factor.den);
    QCOMPARE(a.rule.cap.num, b.rule.cap.num);
    QCOMPARE(a.rule.cap.den, b.rule.cap.den);
    QCOMPARE(a.rule.usefulLifeMonths, b.rule.usefulLifeMonths);
    QCOMPARE(a.memo, b.memo);
    QCOMPARE(a.software, b.software);
    QCOMPARE(a.lawRule, b.lawRule);
    QCOMPARE(a.lawSource, b.lawSource);
    QCOMPARE(a.inputTaxDeduction, b.inputTaxDeduction);
    QCOMPARE(a.disposalMonthCounts, b.disposalMonthCounts);
    // Presence is compared first. A mismatch leaves the helper before b.disposal is dereferenced,
    // so the inner block only runs when both assets hold a disposal.
    QCOMPARE(a.disposal.has_value(), b.disposal.has_value());
    if (a.disposal) {
        QCOMPARE(a.disposal->date, b.disposal->date);
        QCOMPARE(a.disposal->kind, b.disposal->kind);
        QCOMPARE(a.disposal->proceeds, b.disposal->proceeds);
    }
    QCOMPARE(a.takeover.has_value(), b.takeover.has_value());
    if (a.takeover) {
        QCOMPARE(a.takeover->year, b.takeover->year);
        QCOMPARE(a.takeover->bookValue, b.takeover->bookValue);
    }
    QCOMPARE(a.supplier, b.supplier);
    QCOMPARE(a.document, b.document);
    QCOMPARE(a.note, b.note);
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that QTest runs its
// namesake with, once per row.
class TestRegisterStoreSchema : public QObject {
    Q_OBJECT

private slots:
    void everyFieldComesBackAsStored_data();
    void everyFieldComesBackAsStored();
    void constraintsRefuseBadRows_data();
    void constraintsRefuseBadRows();
    void settingsComeBackAndRefuseAnUnknownChart();
    void inventoryNumbersAreGeneratedAndUnique();
    void onlyCreateMakesAFile();
    void whichFileIsUsed();
};

// Variant 0 stores one full asset, variant 1 one plain asset, and variant 2 four assets that each
// take a different disposal kind, group and asset kind.
void TestRegisterStoreSchema::everyFieldComesBackAsStored_data() {
    QTest::addColumn<int>("variant");
    QTest::newRow("every field away from its default") << 0;
    QTest::newRow("defaults: no disposal, no takeover, empty words") << 1;
    QTest::newRow("every disposal kind and group, the largest amounts") << 2;
}

void TestRegisterStoreSchema::everyFieldComesBackAsStored() {
    QFETCH(int, variant);
    RegisterStoreHome home;
    RegisterStore store;
    QVERIFY(store.create(home.path("a.sqlite"), {}));
    std::vector<Asset> written;
    if (variant == 0) {
        written.push_back(FullAsset());
    } else if (variant == 1) {
        written.push_back(PlainAsset("Stuhl", 20240229, 1));
    } else {
        // The three arrays are indexed by the same i, so asset i gets kinds[i], groups[i] and
        // assetKinds[i]. All four values of each enum are used once.
        const DisposalKind kinds[] = {DisposalKind::Sale, DisposalKind::Withdrawal,
                                      DisposalKind::Scrapping, DisposalKind::Loss};
        const AssetGroup groups[] = {AssetGroup::Intangible, AssetGroup::Vehicles,
                                     AssetGroup::Office, AssetGroup::OtherMovable};
        const AssetKind assetKinds[] = {AssetKind::LowValue, AssetKind::Pool, AssetKind::OneYear,
                                        AssetKind::Electric};
        for (int i = 0; i < 4; ++i) {
            // 100000000000000 must be accepted: the "amount beyond the bound" row shows that one
            // more is refused as Invalid.
            Asset asset = PlainAsset("Gut " + std::to_string(i), 20101231, 100000000000000);
            asset.vat = 100000000000000;
            asset.group = groups[i];
            asset.kind = assetKinds[i];
            // Disposal dates step one year per asset: 20101231 + 10000 * i gives 20101231,
            // 20111231, 20121231 and 20131231. For i = 0 the disposal falls on the day of
            // acquisition.
            asset.disposal = Disposal{20101231 + 10000 * i, kinds[i], 100000000000000};
            written.push_back(asset);
        }
    }
    for (Asset& asset : written)
        QVERIFY(store.addAsset(asset));
    // addAsset writes the new id and revision back into the asset it is given. That is why the
    // written vector can later be compared with what is read, ids included.
    QCOMPARE(written.front().revision, 1);
    QVERIFY(written.front().id > 0);
    // A new connection reads what the file holds, not what the store remembers.
    const std::string path = store.path();
    // Closing and reopening makes readAssets go to the file, so a field that is not stored or is
    // mapped wrongly shows up as a mismatch.
    store.close();
    QVERIFY(store.open(path));
    std::vector<Asset> read;
    QVERIFY(store.readAssets(read));
    QCOMPARE(read.size(), written.size());
    // Pairing by index assumes readAssets returns assets in the order they were added.
    for (std::size_t i = 0; i < read.size(); ++i)
        CompareAssets(read[i], written[i]);
    Asset single;
    QVERIFY(store.readAsset(written.back().id, single));
    CompareAssets(single, written.back());
}

// Each row spoils one rule of an otherwise valid FullAsset and names the failure expected, as an
// int. Value and schema checks give Invalid, and a clash with another row gives Refused.
void TestRegisterStoreSchema::constraintsRefuseBadRows_data() {
    QTest::addColumn<std::function<void(Asset&)>>("spoil");
    QTest::addColumn<int>("failure");
    const int invalid = int(StoreFailure::Invalid);
    // April has 30 days, so the 31st must be refused even though both month and day are in range.
    QTest::newRow("disposal on 31 April") << std::function<void(Asset&)>([](Asset& a) {
        a.disposal = Disposal{20260431, DisposalKind::Sale, 0};
    }) << invalid;
    QTest::newRow("30 February") << std::function<void(Asset&)>([](Asset& a) {
        a.acquired = 20250230;
    }) << invalid;
    QTest::newRow("month 13") << std::function<void(Asset&)>([](Asset& a) {
        a.acquired = 20251301;
    }) << invalid;
    QTest::newRow("negative net amount") << std::function<void(Asset&)>([](Asset& a) {
        a.net = -1;
        // The basis is kept at net plus VAT, so the sign of the amount is the only broken rule.
        // The "basis neither net nor gross" row shows that FullAsset, without deduction, needs a
        // gross basis.
        a.basis = a.net + a.vat;
    }) << invalid;
    QTest::newRow("amount beyond the bound") << std::function<void(Asset&)>([](Asset& a) {
        a.net = 100000000000001;
        a.basis = a.net + a.vat;
    }) << invalid;
    QTest::newRow("basis neither net nor gross as the deduction says")
        << std::function<void(Asset&)>([](Asset& a) { a.basis = a.net; }) << invalid;
    QTest::newRow("gross basis for a buyer with deduction")
        << std::function<void(Asset&)>([](Asset& a) {
               a.inputTaxDeduction = true;
               // With deduction on, the basis must be the net amount. A gross basis is refused.
               a.basis = a.net + a.vat;
           })
        << invalid;
    QTest::newRow("blank name") << std::function<void(Asset&)>([](Asset& a) { a.name = "   "; })
                                << invalid;
    QTest::newRow("inventory with a space")
        << std::function<void(Asset&)>([](Asset& a) { a.inventory = "A 1"; }) << invalid;
    QTest::newRow("inventory with an umlaut")
        << std::function<void(Asset&)>([](Asset& a) { a.inventory = "Büro-1"; }) << invalid;
    QTest::newRow("inventory of 37 characters")
        << std::function<void(Asset&)>([](Asset& a) { a.inventory = std::string(37, 'A'); })
        << invalid;
    QTest::newRow("zero denominator of the factor") << std::function<void(Asset&)>([](Asset& a) {
        a.rule.factor = {2, 0};
    }) << invalid;
    QTest::newRow("negative useful life")
        << std::function<void(Asset&)>([](Asset& a) { a.rule.usefulLifeMonths = -12; }) << invalid;
    QTest::newRow("VAT rate above 100 %")
        << std::function<void(Asset&)>([](Asset& a) { a.vatPercentHundredths = 10001; }) << invalid;
    QTest::newRow("disposal before acquisition") << std::function<void(Asset&)>([](Asset& a) {
        a.disposal = Disposal{20250909, DisposalKind::Sale, 0};
    }) << invalid;
    QTest::newRow("negative proceeds") << std::function<void(Asset&)>([](Asset& a) {
        a.disposal = Disposal{20260101, DisposalKind::Sale, -1};
    }) << invalid;
    QTest::newRow("takeover before the acquisition year")
        << std::function<void(Asset&)>([](Asset& a) {
               a.takeover = Takeover{2024, 100};
           })
        << invalid;
    // The arrow dereference relies on FullAsset holding a takeover.
    QTest::newRow("takeover book value above the basis")
        << std::function<void(Asset&)>([](Asset& a) { a.takeover->bookValue = a.basis + 1; })
        << invalid;
    // "A-0001" is the number the first asset in the test is given (checked below), so this row
    // hits the uniqueness rule and expects Refused, not Invalid.
    QTest::newRow("inventory number of another asset")
        << std::function<void(Asset&)>([](Asset& a) { a.inventory = "A-0001"; })
        << int(StoreFailure::Refused);
}

// Each spoiled asset is tried twice: once as a new asset and once as a change of a stored one.
// Both must fail with the row's failure, and nothing of either attempt may remain.
void TestRegisterStoreSchema::constraintsRefuseBadRows() {
    QFETCH(std::function<void(Asset&)>, spoil);
    QFETCH(int, failure);
    RegisterStoreHome home;
    RegisterStore store;
    QVERIFY(store.create(home.path("a.sqlite"), {}));
    Asset first = PlainAsset("Erste", 20250101, 1000);
    QVERIFY(store.addAsset(first));
    QCOMPARE(first.inventory, std::string("A-0001"));
    Asset bad = FullAsset();
    spoil(bad);
    const StoreStatus added = store.addAsset(bad);
    QCOMPARE(int(added.failure), failure);
    // A refusal always carries a message, whatever its kind.
    QVERIFY(!added.message.empty());
    // Refused as a change of a stored asset too, and nothing of it is kept.
    Asset good = FullAsset();
    QVERIFY(store.addAsset(good));
    Asset changed = good;
    spoil(changed);
    QCOMPARE(int(store.changeAsset(changed).failure), failure);
    std::vector<Asset> assets;
    QVERIFY(store.readAssets(assets));
    QCOMPARE(assets.size(), std::size_t(2));
    // Revision 1 and the original acquisition date show the failed change left the stored row as
    // it was.
    QCOMPARE(assets[1].revision, 1);
    QCOMPARE(assets[1].acquired, good.acquired);
    std::vector<ChangeEntry> log;
    QVERIFY(store.readChangeLog(log));
    // One log entry per successful add. Failed adds and changes write none.
    QCOMPARE(log.size(), std::size_t(2));
}

void TestRegisterStoreSchema::settingsComeBackAndRefuseAnUnknownChart() {
    RegisterStoreHome home;
    RegisterStore store;
    // The fields are, in order, business name, tax number, chart of accounts, input tax deduction
    // and disposal month counts, as the reads below check.
    RegisterSettings settings{"Muster & Söhne", "12/345/67890", 4, false, false};
    QVERIFY(store.create(home.path("a.sqlite"), settings));
    RegisterSettings read;
    QVERIFY(store.readSettings(read));
    QCOMPARE(read.businessName, settings.businessName);
    QCOMPARE(read.taxNumber, settings.taxNumber);
    QCOMPARE(read.chartOfAccounts, 4);
    QCOMPARE(read.inputTaxDeduction, false);
    QCOMPARE(read.disposalMonthCounts, false);
    // Chart 5 is refused. The read afterwards still finds 4, so a refused change of settings
    // leaves the old ones.
    settings.chartOfAccounts = 5;
    QCOMPARE(store.changeSettings(settings).failure, StoreFailure::Invalid);
    QVERIFY(store.readSettings(read));
    QCOMPARE(read.chartOfAccounts, 4);
    // A file is not made with settings the schema refuses.
    RegisterStore other;
    // The refused create must not leave a file behind, not even an empty one.
    QVERIFY(!other.create(home.path("b.sqlite"), settings));
    QVERIFY(!QFile::exists(QString::fromStdString(home.path("b.sqlite"))));
}

// A generated number is one more than the highest stored number of the "A-" plus digits shape.
// A-0041 gives A-0042. A-12X is ignored, and A-9999 gives A-10000, which grows past four digits.
void TestRegisterStoreSchema::inventoryNumbersAreGeneratedAndUnique() {
    RegisterStoreHome home;
    RegisterStore store;
    QVERIFY(store.create(home.path("a.sqlite"), {}));
    std::string next;
    QVERIFY(store.nextInventoryNumber(next));
    QCOMPARE(next, std::string("A-0001"));
    Asset given = PlainAsset("Gegeben", 20250101, 100);
    given.inventory = "A-0041";
    QVERIFY(store.addAsset(given));
    Asset other = PlainAsset("Fremd", 20250101, 100);
    other.inventory = "A-12X"; // not of the generated shape: does not count
    QVERIFY(store.addAsset(other));
    Asset generated = PlainAsset("Erzeugt", 20250101, 100);
    QVERIFY(store.addAsset(generated));
    QCOMPARE(generated.inventory, std::string("A-0042"));
    Asset many = PlainAsset("Viele", 20250101, 100);
    many.inventory = "A-9999";
    QVERIFY(store.addAsset(many));
    QVERIFY(store.nextInventoryNumber(next));
    QCOMPARE(next, std::string("A-10000"));
}

void TestRegisterStoreSchema::onlyCreateMakesAFile() {
    RegisterStoreHome home;
    RegisterStore store;
    const std::string path = home.path("a.sqlite");
    // Opening a path with no file fails with File and makes no file; only create makes one.
    const StoreStatus missing = store.open(path);
    QCOMPARE(missing.failure, StoreFailure::File);
    QVERIFY(missing.message.find("gibt es nicht") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    QVERIFY(store.create(path, {"Erste", "", 3, true, true}));
    store.close();
    RegisterStore again;
    // Create on an existing file fails with File and leaves it untouched: the settings read back
    // still hold "Erste".
    QCOMPARE(again.create(path, {"Zweite", "", 3, true, true}).failure, StoreFailure::File);
    QVERIFY(again.open(path));
    RegisterSettings settings;
    QVERIFY(again.readSettings(settings));
    QCOMPARE(settings.businessName, std::string("Erste"));
}

// An explicit path wins over the NORVALO_VERZEICHNIS variable, and that variable wins over the
// default file in the data directory, which the fixture places at home.path("norvalo").
void TestRegisterStoreSchema::whichFileIsUsed() {
    RegisterStoreHome home;
    const std::string data = home.path("norvalo");
    QCOMPARE(DefaultRegisterPath(), data + "/Anlagenverzeichnis.sqlite");
    QCOMPARE(ChooseRegisterPath(""), DefaultRegisterPath());
    qputenv("NORVALO_VERZEICHNIS", "/tmp/aus-der-umgebung.sqlite");
    QCOMPARE(ChooseRegisterPath(""), std::string("/tmp/aus-der-umgebung.sqlite"));
    QCOMPARE(ChooseRegisterPath("/tmp/ausdruecklich.sqlite"),
             std::string("/tmp/ausdruecklich.sqlite"));
    // The variable is unset again, so the calls that follow see the default path.
    qunsetenv("NORVALO_VERZEICHNIS");
    // The backup directory is named after the file name alone and sits under the data directory,
    // whatever directory the file is in.
    QCOMPARE(BackupDirectoryFor("/irgendwo/Firma.sqlite"), data + "/Sicherungen/Firma.sqlite");
    // The default file's directory is made when the file is.
    RegisterStore store;
    // Create makes the missing directory of the default path before the file.
    QVERIFY(store.create(DefaultRegisterPath(), {}));
    QVERIFY(QFile::exists(QString::fromStdString(DefaultRegisterPath())));
}

QTEST_GUILESS_MAIN(TestRegisterStoreSchema)
#include "tst_register_store_schema.moc"
