#pragma once
// "Abgang": the date, kind and proceeds of an asset leaving the business.
// While the user types it shows the depreciation of that year, the remaining
// book value that leaves and the gain or loss.

#include "register/asset.h"
#include "register/store/register_store.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RegisterDisposalDialog : public QDialog {
    Q_OBJECT
public:
    RegisterDisposalDialog(RegisterStore& store, Asset asset, QWidget* parent = nullptr);

private:
    // The disposal as typed, or the German reason it is not one yet.
    std::optional<Disposal> typedDisposal(QString& problem) const;
    void showFigures();
    void save();

    RegisterStore& m_store;
    Asset m_asset;
    QLineEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_proceeds = nullptr;
    QLabel* m_depreciation = nullptr;
    QLabel* m_bookValue = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_save = nullptr;
};
