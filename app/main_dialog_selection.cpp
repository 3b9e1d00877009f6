// The main window's asset-type selection: the tree and the alphabetical combo
// kept in step, the chosen type's presets copied into the inputs, and the
// preset buttons that write the inputs back into the asset table.
#include "app/main_dialog.h"

#include "data/shipped_presets.h"
#include "kalmir/table_fields.h"
#include "platform/edit.h"
#include "platform/leading_int.h"
#include "platform/list_types.h"
#include "platform/question_box.h"
#include "recordstore/db_combo_box.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/tree_list_ctrl.h"
#include "recordstore/write_refusal.h"

#include <QCheckBox>
#include <QMenu>

namespace {

int32_t idFrom(platform::WPARAM wParam) {
    return static_cast<int32_t>(static_cast<platform::LPARAM>(wParam));
}

QString presetsText(const ShippedPresets& presets) {
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromStdString(presets.years),
             presets.years == "1" ? QStringLiteral("Jahr") : QStringLiteral("Jahre"),
             presets.movable == "0" ? QStringLiteral("unbeweglich") : QStringLiteral("beweglich"));
}

} // namespace

platform::LRESULT CRERIvodizozid::OnDbComboSelChanged(platform::WPARAM wParam,
                                                      platform::LPARAM lParam) {
    auto* combo = reinterpret_cast<CDBComboBox*>(lParam);
    if (combo == m_cboVat)
        OnRecalculate();
    if (m_bSyncing || combo != m_cboAlpha)
        return 0;

    m_bSyncing = true;
    int32_t id = idFrom(wParam);
    if (id == -1)
        id = -2; // the empty entry stands for the tree's root row
    selectOnlyInTree(id);
    copyPresetsOfSelectedAsset();
    OnRecalculate();
    m_bSyncing = false;
    return 0;
}

void CRERIvodizozid::selectOnlyInTree(int32_t id) {
    const int row = m_treeList->RevealItem(id);
    if (row < 0)
        return;
    // The picked type becomes the only selected row: the preset buttons
    // write into every selected row.
    m_treeList->setItemState(-1, 0, platform::kStateSelected);
    const unsigned state = platform::kStateSelected | platform::kStateFocused;
    m_treeList->setItemState(row, state, state);
    m_treeList->ensureVisible(row, false);
}

void CRERIvodizozid::restoreAssetType(int32_t id) {
    if (id < 0 || !SelectItemByData(m_cboAlpha, id))
        return;
    m_bSyncing = true;
    selectOnlyInTree(id);
    m_strAssetNumber = m_cboAlpha->GetSelectedField(asset_field::kNumber, 1, false);
    m_bSyncing = false;
}

platform::LRESULT CRERIvodizozid::OnTreeListSelChanged(platform::WPARAM wParam, platform::LPARAM) {
    const int32_t id = idFrom(wParam);
    if (id == -1)
        return 0;
    if (!m_bSyncing) {
        m_cboAlpha->SelectRecord(id);
        copyPresetsOfSelectedAsset();
    }
    OnRecalculate();
    return 0;
}

void CRERIvodizozid::copyPresetsOfSelectedAsset() {
    // Each text is copied before the next library call. The number first: the
    // years set below evaluate the inputs at once.
    m_strAssetNumber = m_cboAlpha->GetSelectedField(asset_field::kNumber, 1, false);
    const std::string years = m_cboAlpha->GetSelectedField(asset_field::kYears, 1, false);
    const std::string movable = m_cboAlpha->GetSelectedField(asset_field::kMovable, 1, false);
    // A folder, the root or the empty entry has no presets: the inputs stay
    // as the user left them.
    if (!years.empty())
        m_edtYears->setWindowText(QString::fromStdString(years));
    if (!movable.empty())
        m_chkMovable->setChecked(platform::leadingInt(movable) != 0);
}

std::vector<int32_t> CRERIvodizozid::selectedTreeIds() const {
    std::vector<int32_t> ids;
    for (int row = m_treeList->nextSelectedItem(-1); row >= 0;
         row = m_treeList->nextSelectedItem(row))
        ids.push_back(static_cast<int32_t>(m_treeList->itemData(row)));
    return ids;
}

bool CRERIvodizozid::writePreset(int32_t field, const char* value, int32_t id) {
    // A write that fails because the table cannot be changed (read-only, or
    // held by another program) is worth one word, as the user's click did
    // nothing; a vanished record stays silent. The library gives up on a lock
    // within a second.
    if (g_kalmirDll.SetData(m_hAssetDb, field, value, id, 0, 0, 0) != 0 ||
        g_kalmirDll.m_bLoaded != 1)
        return true;
    const WriteRefusal refusal = LastWriteRefusal();
    if (refusal == WriteRefusal::Other)
        return true;
    TellWriteRefused(this, m_hAssetDb, refusal);
    return false;
}

void CRERIvodizozid::OnSetYears() {
    const std::string years = m_edtYears->text().toStdString();
    for (int32_t id : selectedTreeIds()) {
        if (g_kalmirDll.m_bLoaded && !writePreset(asset_field::kYears, years.c_str(), id))
            return;
    }
}

void CRERIvodizozid::OnSetMovable() {
    if (m_chkSubcategories->isChecked()) {
        const platform::QuestionAnswer answer = platform::askYesNo(
            this, QStringLiteral("Norvalo"),
            QStringLiteral("Wollen Sie diese Eigenschaft wirklich für alle Unterkategorien "
                           "ändern?"));
        // Escape or the close box: the user takes the click back, nothing is written.
        if (answer == platform::QuestionAnswer::Dismissed)
            return;
        if (answer == platform::QuestionAnswer::No)
            m_chkSubcategories->setChecked(false);
    }
    const std::vector<int32_t> ids = selectedTreeIds();
    if (ids.empty() || !g_kalmirDll.m_bLoaded)
        return;

    const char* value = m_chkMovable->isChecked() ? "1" : "0";
    for (int32_t id : ids) {
        if (!writePreset(asset_field::kMovable, value, id))
            return;

        CATEGORYINFO info{};
        int32_t isCategory = 0;
        info.pIsCategory = &isCategory;
        const int32_t answered = g_kalmirDll.KALMIR_GetCategoryInfo(m_hAssetDb, id, &info);
        if (answered == 0 || isCategory == 0 || !m_chkSubcategories->isChecked())
            continue;

        int32_t count = 0;
        int32_t* descendants = nullptr;
        const int32_t listed = g_kalmirDll.KALMIR_GetCategoryChildList(
            m_hAssetDb, id, 0, 0, 1, 0, &count, &descendants, 3, nullptr, 0);
        bool inUse = false;
        if (listed != 0 && count > 0) {
            for (int32_t i = 0; i < count && !inUse; ++i)
                inUse = !writePreset(asset_field::kMovable, value, descendants[i]);
        }
        g_kalmirDll.KALMIR_GetCategoryDeleteChildList(descendants);
        if (inUse)
            return;
    }
}

std::string CRERIvodizozid::assetField(int32_t id, int32_t field) const {
    if (!g_kalmirDll.m_bLoaded)
        return {};
    const char* text = g_kalmirDll.KALMIR_GetData(m_hAssetDb, field, id, 1, 0);
    return text ? text : "";
}

void CRERIvodizozid::OnTreeContextMenu(const QPoint& pos) {
    // The selected entries whose presets differ from the shipped table's.
    std::vector<std::pair<int32_t, ShippedPresets>> changed;
    for (int32_t id : selectedTreeIds()) {
        if (id < 0)
            continue;
        const std::optional<ShippedPresets> shipped =
            ShippedPresetsOf(assetField(id, asset_field::kNumber));
        if (shipped && (assetField(id, asset_field::kYears) != shipped->years ||
                        assetField(id, asset_field::kMovable) != shipped->movable))
            changed.emplace_back(id, *shipped);
    }
    auto* menu = new QMenu(m_treeList);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* restore = menu->addAction(
        changed.size() == 1 ? QStringLiteral("Mitgelieferte Voreinstellung &wiederherstellen (%1)")
                                  .arg(presetsText(changed.front().second))
                            : QStringLiteral("Mitgelieferte Voreinstellungen &wiederherstellen"));
    restore->setEnabled(!changed.empty());
    connect(restore, &QAction::triggered, this, [this, changed] {
        for (const auto& [id, presets] : changed)
            if (!writePreset(asset_field::kYears, presets.years.c_str(), id) ||
                !writePreset(asset_field::kMovable, presets.movable.c_str(), id))
                return;
    });
    menu->popup(m_treeList->viewport()->mapToGlobal(pos));
}
