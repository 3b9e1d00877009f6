#pragma once
// The Verzeichnis of one year as a table: the year's figures are computed once
// when the register or the year changes, and each cell is made only when a
// view asks for it, so that a long register paints only its visible rows.

#include "register/asset.h"
#include "register/year_report.h"

#include <QAbstractTableModel>

#include <vector>

class RegisterYearModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Inventory,
        Name,
        Group,
        Acquired,
        Cost,
        UsefulLife,
        Method,
        BookStart,
        Additions,
        Depreciation,
        Disposal,
        BookEnd,
        Status,
        ColumnCount
    };
    explicit RegisterYearModel(QObject* parent = nullptr);

    // Takes the register's assets and computes `year`.
    void setRegister(std::vector<Asset> assets, int year);
    void setYear(int year);
    int year() const { return m_report.year; }
    const YearReport& report() const { return m_report; }
    const RegisterRow& rowAt(int row) const { return m_report.rows[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Figures are right-aligned.
    static bool isAmountColumn(int column);

private:
    void compute(int year);

    std::vector<Asset> m_assets; // the report's rows point into them
    YearReport m_report;
};
