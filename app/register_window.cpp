#include "app/register_window.h"

#include "app/register_filter_model.h"
#include "app/register_texts.h"
#include "app/register_year_model.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

RegisterWindow::RegisterWindow(QWidget* parent, RegisterYearModel* model)
    : QMainWindow(parent), m_store(std::make_unique<RegisterStore>()),
      m_model(model ? model : new RegisterYearModel), m_filter(nullptr) {
    m_model->setParent(this);
    m_filter = new RegisterFilterModel(m_model, this);
    setWindowTitle(QStringLiteral("Anlagenverzeichnis"));
    setAccessibleName(QStringLiteral("Anlagenverzeichnis"));
    buildControls();
    buildMenus();
    resize(1100, 600);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::buildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* filters = new QHBoxLayout;

    m_year = new QSpinBox(central);
    m_year->setRange(kFirstYear, kLastYear);
    m_year->setValue(std::clamp(QDate::currentDate().year(), kFirstYear, kLastYear));
    m_year->setAccessibleName(QStringLiteral("Jahr"));
    filters->addWidget(BuddyLabel(QStringLiteral("&Jahr:"), m_year, central));
    filters->addWidget(m_year);

    m_group = new QComboBox(central);
    m_group->addItem(QStringLiteral("Alle Gruppen"));
    for (AssetGroup group : {AssetGroup::Intangible, AssetGroup::Vehicles, AssetGroup::Office,
                             AssetGroup::OtherMovable})
        m_group->addItem(GroupText(group), int(group));
    m_group->setAccessibleName(QStringLiteral("Gruppe"));
    filters->addWidget(BuddyLabel(QStringLiteral("&Gruppe:"), m_group, central));
    filters->addWidget(m_group);

    m_status = new QComboBox(central);
    m_status->addItem(QStringLiteral("Alle"));
    for (AssetStatus status :
         {AssetStatus::Running, AssetStatus::WrittenOff, AssetStatus::Disposed})
        m_status->addItem(StatusText(status), int(status));
    m_status->setAccessibleName(QStringLiteral("Status"));
    filters->addWidget(BuddyLabel(QStringLiteral("S&tatus:"), m_status, central));
    filters->addWidget(m_status);

    m_search = new QLineEdit(central);
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("Inventar-Nr., Bezeichnung, Notiz"));
    m_search->setAccessibleName(QStringLiteral("Suche"));
    filters->addWidget(BuddyLabel(QStringLiteral("&Suche:"), m_search, central));
    filters->addWidget(m_search, 1);

    m_lock = new QLabel(QStringLiteral("🔒 Jahr abgeschlossen"), central);
    m_lock->setAccessibleName(QStringLiteral("Jahr abgeschlossen"));
    m_lock->setVisible(false);
    filters->addWidget(m_lock);
    layout->addLayout(filters);

    m_table = new QTableView(central);
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(RegisterYearModel::Inventory, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setVisible(false);
    // Fixed heights and widths: measuring contents would make every row's text.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->setColumnWidth(RegisterYearModel::Name, 220);
    m_table->setAccessibleName(QStringLiteral("Verzeichnis"));
    auto* tableLabel = BuddyLabel(QStringLiteral("&Verzeichnis"), m_table, central);
    layout->addWidget(tableLabel);
    layout->addWidget(m_table, 1);

    m_totals = new QLabel(central);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_totals->setAccessibleName(QStringLiteral("Summen des Jahres"));
    layout->addWidget(m_totals);
    setCentralWidget(central);

    connect(m_year, &QSpinBox::valueChanged, this, &RegisterWindow::showYear);
    connect(m_group, &QComboBox::currentIndexChanged, this, &RegisterWindow::applyGroupFilter);
    connect(m_status, &QComboBox::currentIndexChanged, this, &RegisterWindow::applyStatusFilter);
    connect(m_search, &QLineEdit::textChanged, m_filter, &RegisterFilterModel::setSearchText);
}

void RegisterWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* close = file->addAction(QStringLiteral("&Schließen"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

StoreStatus RegisterWindow::openFile(const std::string& path) {
    auto store = std::make_unique<RegisterStore>();
    if (StoreStatus opened = store->open(path); !opened)
        return opened;
    m_store = std::move(store);
    setWindowTitle(QStringLiteral("Anlagenverzeichnis – %1").arg(QString::fromStdString(path)));
    return reload();
}

StoreStatus RegisterWindow::reload() {
    std::vector<Asset> assets;
    if (StoreStatus read = m_store->readAssets(assets); !read)
        return read;
    std::vector<YearLock> locks;
    if (StoreStatus read = m_store->readYearLocks(locks); !read)
        return read;
    m_lockedYears.clear();
    for (const YearLock& lock : locks)
        m_lockedYears.push_back(lock.year);
    m_model->setRegister(std::move(assets), m_year->value());
    showYearState();
    return StoreStatus::done();
}

void RegisterWindow::setYear(int year) {
    m_year->setValue(year);
}

void RegisterWindow::showAsset(std::int64_t id, int year) {
    reload();
    setYear(year);
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const QModelIndex index = m_filter->index(row, 0);
        if (m_model->rowAt(m_filter->mapToSource(index).row()).asset->id == id) {
            m_table->selectRow(row);
            m_table->scrollTo(index);
            break;
        }
    }
    raise();
    activateWindow();
}

int RegisterWindow::year() const {
    return m_year->value();
}

void RegisterWindow::showYear(int year) {
    m_model->setYear(year);
    showYearState();
}

void RegisterWindow::showYearState() {
    const int year = m_model->year();
    m_lock->setVisible(std::find(m_lockedYears.begin(), m_lockedYears.end(), year) !=
                       m_lockedYears.end());
    const SpiegelLine& total = m_model->report().spiegelTotal;
    m_totals->setText(QStringLiteral("Summe %1: Buchwert 1.1. %2 · Zugänge %3 · AfA %4 · "
                                     "Abgänge %5 · Buchwert 31.12. %6 EUR")
                          .arg(year)
                          .arg(RegisterAmountText(total.bookStart))
                          .arg(RegisterAmountText(total.costAdditions))
                          .arg(RegisterAmountText(total.depreciationOfYear))
                          .arg(RegisterAmountText(total.bookDisposals))
                          .arg(RegisterAmountText(total.bookEnd)));
}

void RegisterWindow::applyGroupFilter() {
    const QVariant group = m_group->currentData();
    m_filter->setGroup(group.isValid() ? std::optional(AssetGroup(group.toInt())) : std::nullopt);
}

void RegisterWindow::applyStatusFilter() {
    const QVariant status = m_status->currentData();
    m_filter->setStatus(status.isValid() ? std::optional(AssetStatus(status.toInt()))
                                         : std::nullopt);
}
