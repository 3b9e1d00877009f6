#pragma once
// "Jahresansichten": the year's Anlagenspiegel, Anlage AVEÜR, AfA lines of the
// Anlage EÜR, GWG list and pools, each as a read-only table.

#include "register/year_report.h"

#include <QDialog>

class QTableWidget;

class RegisterYearViews : public QDialog {
    Q_OBJECT
public:
    // `report` is read while the dialog is built; the dialog keeps no pointer.
    explicit RegisterYearViews(const YearReport& report, QWidget* parent = nullptr);
};

// The tables, one per view, for tests and the dialog alike.
QTableWidget* SpiegelTable(const YearReport& report, QWidget* parent);
QTableWidget* AveuerTable(const YearReport& report, QWidget* parent);
QTableWidget* EuerTable(const YearReport& report, QWidget* parent);
QTableWidget* LowValueTable(const YearReport& report, QWidget* parent);
QTableWidget* PoolTable(const YearReport& report, QWidget* parent);
