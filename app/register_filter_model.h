#pragma once
// Which rows of the Verzeichnis show, and in which order: a filter by group,
// status and a search text, and sorting by any column. Both read the rows'
// own figures rather than the model's cells, so that filtering and sorting a
// long register makes no cell text.

#include "app/register_year_model.h"

#include <QSortFilterProxyModel>

#include <optional>

class RegisterFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RegisterFilterModel(RegisterYearModel* source, QObject* parent = nullptr);

    void setGroup(std::optional<AssetGroup> group);
    void setStatus(std::optional<AssetStatus> status);
    // Matches inventory number, name and note, ignoring case.
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RegisterYearModel* m_source;
    std::optional<AssetGroup> m_group;
    std::optional<AssetStatus> m_status;
    QString m_search;
};
