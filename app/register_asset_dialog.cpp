#include "app/register_asset_dialog.h"

#include "app/register_texts.h"
#include "calc/law_table.h"
#include "register/asset_resolution.h"
#include "register/asset_years.h"
#include "register/pool_choice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QTableWidgetItem* Figure(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

RegisterAssetDialog::RegisterAssetDialog(RegisterStore& store, AssetRequest request,
                                         QWidget* parent)
    : QDialog(parent), m_store(store), m_request(std::move(request)) {
    setWindowTitle(QStringLiteral("Ins Anlagenverzeichnis"));
    setAccessibleName(QStringLiteral("Ins Anlagenverzeichnis"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    m_name = new QLineEdit(Text(m_request.name), this);
    m_name->setAccessibleName(QStringLiteral("Bezeichnung"));
    form->addRow(QStringLiteral("&Bezeichnung:"), m_name);
    m_inventory = new QLineEdit(Text(m_request.inventory), this);
    m_inventory->setPlaceholderText(QStringLiteral("wird vergeben"));
    m_inventory->setAccessibleName(QStringLiteral("Inventar-Nr."));
    form->addRow(QStringLiteral("&Inventar-Nr.:"), m_inventory);
    m_basis = new QLabel(this);
    m_basis->setAccessibleName(QStringLiteral("Basis"));
    form->addRow(QStringLiteral("Basis:"), m_basis);
    m_kind = new QLabel(this);
    m_kind->setAccessibleName(QStringLiteral("Art"));
    form->addRow(QStringLiteral("Art:"), m_kind);
    layout->addLayout(form);

    m_plan = new QTableWidget(0, 3, this);
    m_plan->setHorizontalHeaderLabels(
        {QStringLiteral("Jahr"), QStringLiteral("AfA"), QStringLiteral("Buchwert 31.12.")});
    m_plan->verticalHeader()->setVisible(false);
    m_plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_plan->setAccessibleName(QStringLiteral("Plan im Verzeichnis"));
    auto* planLabel = new QLabel(QStringLiteral("&Plan im Verzeichnis:"), this);
    planLabel->setBuddy(m_plan);
    layout->addWidget(planLabel);
    layout->addWidget(m_plan, 1);

    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setAccessibleName(QStringLiteral("Meldung"));
    layout->addWidget(m_message);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_save = buttons->addButton(QStringLiteral("&Speichern"), QDialogButtonBox::AcceptRole);
    m_save->setAccessibleName(QStringLiteral("Speichern"));
    m_save->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Abbrechen"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RegisterAssetDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    resolve();
    resize(460, 420);
}

void RegisterAssetDialog::resolve() {
    RegisterSettings settings;
    std::optional<bool> pooled;
    StoreStatus read = m_store.readSettings(settings);
    if (read)
        read = m_store.readPoolChoice(acquisitionYear(), pooled);
    if (!read) {
        m_message->setText(Text(read.message));
        m_save->setEnabled(false);
        return;
    }
    const PoolChoice choice = !pooled   ? PoolChoice::Open
                              : *pooled ? PoolChoice::Chosen
                                        : PoolChoice::Declined;
    const AssetResolution resolved = ResolveAsset(m_request, settings, ShippedLawTable(), choice);
    if (!resolved.asset) {
        m_message->setText(Text(resolved.refusal));
        m_basis->setText(QStringLiteral("–"));
        m_kind->setText(QStringLiteral("–"));
        m_save->setEnabled(false);
        return;
    }
    m_asset = resolved.asset;
    m_makesPoolChoice = resolved.makesPoolChoice;
    const Asset& asset = *m_asset;
    m_basis->setText(asset.inputTaxDeduction
                         ? QStringLiteral("%1 EUR netto").arg(RegisterAmountText(asset.basis))
                         : QStringLiteral("%1 EUR brutto (ohne Vorsteuerabzug)")
                               .arg(RegisterAmountText(asset.basis)));
    m_kind->setText(MethodText(asset) + (UsefulLifeText(asset) == QStringLiteral("–")
                                             ? QString()
                                             : QStringLiteral(", ") + UsefulLifeText(asset)));
    QStringList notes;
    for (const std::string& warning : resolved.warnings)
        notes << Text(warning);
    if (m_makesPoolChoice)
        notes << QStringLiteral("Mit dieser Anlage wird für %1 der Sammelposten gebildet.")
                     .arg(acquisitionYear());
    m_message->setText(notes.join(QLatin1Char('\n')));
    showPlan(asset);
}

void RegisterAssetDialog::showPlan(const Asset& asset) {
    const std::vector<AssetYear> years = AssetYearsOf(asset, 9999);
    m_plan->setRowCount(int(years.size()));
    for (int row = 0; row < int(years.size()); ++row) {
        const AssetYear& year = years[std::size_t(row)];
        m_plan->setItem(row, 0, new QTableWidgetItem(QString::number(year.year)));
        m_plan->setItem(row, 1, Figure(RegisterAmountText(year.depreciation)));
        m_plan->setItem(row, 2, Figure(RegisterAmountText(year.bookEnd)));
    }
}

void RegisterAssetDialog::save() {
    if (!m_asset)
        return;
    Asset asset = *m_asset;
    asset.name = m_name->text().trimmed().toStdString();
    asset.inventory = m_inventory->text().trimmed().toStdString();
    if (asset.name.empty()) {
        m_message->setText(QStringLiteral("Die Anlage braucht eine Bezeichnung."));
        m_name->setFocus();
        return;
    }
    if (m_makesPoolChoice) {
        std::vector<Asset> assets;
        if (const StoreStatus read = m_store.readAssets(assets); !read) {
            m_message->setText(Text(read.message));
            return;
        }
        if (const auto refusal =
                PoolChoiceRefusal(acquisitionYear(), true, assets, ShippedLawTable())) {
            m_message->setText(Text(*refusal));
            return;
        }
    }
    const StoreStatus added = m_store.addAsset(
        asset, m_makesPoolChoice ? std::optional<int>(acquisitionYear()) : std::nullopt);
    if (!added) {
        m_message->setText(Text(added.message));
        return;
    }
    m_savedId = asset.id;
    accept();
}
