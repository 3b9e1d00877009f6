#include "platform/list_model.h"

#include "platform/whole_characters.h"

#include <algorithm>

namespace platform {

ListModel::ListModel(const ListTextSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source) {}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !valid(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column(), 0);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnAlignment(index.column()) | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
        if (index.column() == 0 && m_source) {
            const QString description = m_source->accessibleDescription(index.row());
            if (!description.isEmpty())
                return description;
        }
        return {};
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListModel::insertListColumn(int index, const QString& heading, Qt::Alignment alignment) {
    index = std::clamp(index, 0, static_cast<int>(m_columns.size()));
    // The first column stays left-aligned whatever is asked, as the platform's list does.
    const Qt::Alignment horizontal =
        index == 0 ? Qt::AlignLeft : (alignment & Qt::AlignHorizontal_Mask);
    beginInsertColumns({}, index, index);
    m_columns.insert(m_columns.begin() + index, Column{heading, horizontal});
    if (index > 0)
        for (Row& row : m_rows)
            if (row.subTexts.size() >= index - 1)
                row.subTexts.insert(index - 1, QString());
    endInsertColumns();
}

bool ListModel::removeListColumn(int index) {
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    beginRemoveColumns({}, index, index);
    m_columns.erase(m_columns.begin() + index);
    if (index > 0)
        for (Row& row : m_rows)
            if (row.subTexts.size() > index - 1)
                row.subTexts.removeAt(index - 1);
    endRemoveColumns();
    return true;
}

Qt::Alignment ListModel::columnAlignment(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return Qt::AlignLeft;
    return m_columns[static_cast<size_t>(column)].alignment;
}

int ListModel::insertItem(int row, const ListItem& item) {
    row = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    beginInsertRows({}, row, row);
    Row stored;
    stored.text = item.text;
    stored.textCallback = item.textCallback;
    stored.data = item.data;
    stored.indent = item.indent;
    stored.image = item.image;
    m_rows.insert(m_rows.begin() + row, std::move(stored));
    endInsertRows();
    return row;
}

bool ListModel::deleteItem(int row) {
    if (!valid(row))
        return false;
    m_removing = true;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    m_removing = false;
    return true;
}

void ListModel::deleteAllItems() {
    m_removing = true;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    m_removing = false;
}

QString ListModel::text(int row, int column, int bufferSize) const {
    if (!valid(row) || column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    const Row& r = m_rows[static_cast<size_t>(row)];
    QString result;
    if (column == 0)
        result = r.textCallback && m_source ? m_source->callbackText(row, 0, bufferSize) : r.text;
    else if (column - 1 < r.subTexts.size())
        result = r.subTexts[column - 1];
    if (bufferSize > 0)
        result = leftWholeCharacters(result, bufferSize - 1);
    return result;
}

bool ListModel::setText(int row, int column, const QString& text) {
    if (!valid(row) || column < 0 || column >= static_cast<int>(m_columns.size()))
        return false;
    Row& r = m_rows[static_cast<size_t>(row)];
    if (column == 0) {
        r.text = text;
        r.textCallback = false;
    } else {
        while (r.subTexts.size() < column)
            r.subTexts.append(QString());
        r.subTexts[column - 1] = text;
    }
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

std::intptr_t ListModel::itemData(int row) const {
    return valid(row) ? m_rows[static_cast<size_t>(row)].data : 0;
}

bool ListModel::setItemData(int row, std::intptr_t data) {
    if (!valid(row))
        return false;
    m_rows[static_cast<size_t>(row)].data = data;
    return true;
}

int ListModel::indent(int row) const {
    return valid(row) ? m_rows[static_cast<size_t>(row)].indent : 0;
}

bool ListModel::setIndent(int row, int indent) {
    if (!valid(row))
        return false;
    m_rows[static_cast<size_t>(row)].indent = indent;
    rowChanged(row);
    return true;
}

int ListModel::image(int row) const {
    return valid(row) ? m_rows[static_cast<size_t>(row)].image : -1;
}

bool ListModel::setImage(int row, int image) {
    if (!valid(row))
        return false;
    m_rows[static_cast<size_t>(row)].image = image;
    return true;
}

unsigned ListModel::extraState(int row) const {
    return valid(row) ? m_rows[static_cast<size_t>(row)].extraState : 0;
}

bool ListModel::setExtraState(int row, unsigned state) {
    if (!valid(row))
        return false;
    m_rows[static_cast<size_t>(row)].extraState = state;
    rowChanged(row);
    return true;
}

void ListModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void ListModel::accessibleDescriptionChanged(int row) {
    if (!valid(row))
        return;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::AccessibleDescriptionRole});
}

} // namespace platform
