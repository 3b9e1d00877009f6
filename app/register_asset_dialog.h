#pragma once
// The dialog that puts an asset into the register: it resolves the asset by
// the law of its date and the register's settings, shows the basis and the
// figures the register will book, and refuses with the reason what the
// register does not take.

#include "register/asset.h"
#include "register/asset_request.h"
#include "register/store/register_store.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class RegisterAssetDialog : public QDialog {
    Q_OBJECT
public:
    RegisterAssetDialog(RegisterStore& store, AssetRequest request, QWidget* parent = nullptr);

    // The id of the stored asset once saved.
    std::optional<std::int64_t> savedId() const { return m_savedId; }
    int acquisitionYear() const { return m_request.acquired / 10000; }

private:
    void resolve();
    void showPlan(const Asset& asset);
    void save();

    RegisterStore& m_store;
    AssetRequest m_request;
    std::optional<Asset> m_asset;
    bool m_makesPoolChoice = false;
    std::optional<std::int64_t> m_savedId;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_inventory = nullptr;
    QLabel* m_basis = nullptr;
    QLabel* m_kind = nullptr;
    QLabel* m_message = nullptr;
    QTableWidget* m_plan = nullptr;
    QPushButton* m_save = nullptr;
};
