#include "app/register_filter_model.h"

#include "app/register_texts.h"

namespace {

bool Contains(const std::string& text, const QString& part) {
    return QString::fromStdString(text).contains(part, Qt::CaseInsensitive);
}

// The value `column` sorts `row` by: numbers where the column holds figures.
QVariant SortValue(const RegisterRow& row, int column) {
    const Asset& asset = *row.asset;
    switch (column) {
    case RegisterYearModel::Inventory:
        return QString::fromStdString(asset.inventory);
    case RegisterYearModel::Name:
        return QString::fromStdString(asset.name);
    case RegisterYearModel::Group:
        return GroupText(asset.group);
    case RegisterYearModel::Acquired:
        return asset.acquired;
    case RegisterYearModel::Cost:
        return qlonglong(asset.basis);
    case RegisterYearModel::UsefulLife:
        return asset.rule.usefulLifeMonths;
    case RegisterYearModel::Method:
        return MethodText(asset);
    case RegisterYearModel::BookStart:
        return qlonglong(row.figures.bookStart);
    case RegisterYearModel::Additions:
        return qlonglong(row.figures.addition);
    case RegisterYearModel::Depreciation:
        return qlonglong(row.figures.depreciation);
    case RegisterYearModel::Disposal:
        return qlonglong(row.figures.disposalValue);
    case RegisterYearModel::BookEnd:
        return qlonglong(row.figures.bookEnd);
    case RegisterYearModel::Status:
        return StatusText(row.figures.status);
    }
    return {};
}

} // namespace

RegisterFilterModel::RegisterFilterModel(RegisterYearModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(source);
    setSortLocaleAware(true);
}

void RegisterFilterModel::setGroup(std::optional<AssetGroup> group) {
    m_group = group;
    invalidateFilter();
}

void RegisterFilterModel::setStatus(std::optional<AssetStatus> status) {
    m_status = status;
    invalidateFilter();
}

void RegisterFilterModel::setSearchText(const QString& text) {
    m_search = text.trimmed();
    invalidateFilter();
}

bool RegisterFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const RegisterRow& row = m_source->rowAt(sourceRow);
    if (m_group && row.asset->group != *m_group)
        return false;
    if (m_status && row.figures.status != *m_status)
        return false;
    if (m_search.isEmpty())
        return true;
    const Asset& asset = *row.asset;
    return Contains(asset.inventory, m_search) || Contains(asset.name, m_search) ||
           Contains(asset.note, m_search);
}

bool RegisterFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = SortValue(m_source->rowAt(left.row()), left.column());
    const QVariant b = SortValue(m_source->rowAt(right.row()), right.column());
    if (a.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return a.toLongLong() < b.toLongLong();
}
