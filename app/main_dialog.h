#pragma once

#include "app/main_settings.h"
#include "app/schedule_list_view.h"
#include "app/startup_load.h"
#include "calc/evaluation.h"
#include "calc/schedule.h"
#include "data/table_locations.h"
#include "platform/messages.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BannerColumn;
class CDBComboBox;
class CTreeListCtrl;
class LawChoiceControls;
class LawHintLine;
class LawModeBox;
class CDBDateEdit;
class CIntegerEdit;
class ZEVAZAvedOvur;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class RegisterWindow;
namespace platform {
class Edit;
class ListCtrl;
} // namespace platform

// The program's only window: inputs and schedule on the right, the asset
// tree on the left, the banner column at the far left.
class CRERIvodizozid : public QDialog, public platform::MessageTarget {
    Q_OBJECT
public:
    // Where the window finds its files; empty strings mean the program's
    // defaults (the program directory, the settings file of the program).
    struct Paths {
        std::string programDir; // ends in '/'
        std::string profilePath;
    };

    // Loads the record-store library and opens the asset and VAT tables.
    explicit CRERIvodizozid(QWidget* pParent = nullptr, Paths paths = {});
    ~CRERIvodizozid() override;

    // Runs once before the window is first shown: restores the settings and
    // evaluates them. Showing the window calls it.
    bool OnInitDialog();

    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;

    void done(int result) override;

    // Re-evaluates the inputs and replaces the schedule; when they give none,
    // the list is emptied and the hint line says why.
    void OnRecalculate();

    int32_t m_hAssetDb = 0;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter ends nothing: a focused button takes it itself ("Beenden" ends
    // the program so), a field has taken its input, a list or the tree keep
    // their choice. Escape closes an open
    // drop-down list only, never the window with it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void wireCommands();
    void restoreSettings();
    // The inputs as the settings file keeps them.
    MainSettings settingsToSave() const;
    // Says once, at start, which asset table could not be opened and what to
    // do; a table held by another program goes to the log only.
    void reportUnusableAssetTable();
    void OnDestroy();
    // Writes the inputs to the settings file; says once per run when it cannot.
    void saveSettings();
    void OnIgnoredCommand() {}
    void createTreeList();
    void OnCtlColor();

    // Keeping the asset-type tree and the alphabetical combo in step, and the
    // preset buttons.
    platform::LRESULT OnDbComboSelChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTreeListSelChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    void copyPresetsOfSelectedAsset();
    // Opens the tree down to the node and makes it the only selected row.
    void selectOnlyInTree(int32_t id);
    // Selects the asset type saved last time, without touching the inputs.
    void restoreAssetType(int32_t id);
    // Ticks "Linear abschreiben" for an asset that is not movable, and takes
    // that tick away again when the asset is movable once more.
    void followMovableWithLinear();
    void OnSetYears();
    void OnSetMovable();
    // The tree's context menu: puts back the shipped presets of the selected
    // entries that "Jahr setzen" or "Beweglich setzen" changed.
    void OnTreeContextMenu(const QPoint& pos);
    std::string assetField(int32_t id, int32_t field) const;
    // Writes one preset field of a node; false when another program keeps the
    // asset table locked, after telling the user so.
    bool writePreset(int32_t field, const char* value, int32_t id);
    std::vector<int32_t> selectedTreeIds() const;
    void OnPrint();
    // Ctrl+R: the register's window, opened on first use (the calculator's
    // start never touches the register file).
    void OnOpenRegister();
    // "Ins Verzeichnis…": the asset shown, into the register's dialog.
    void OnAddToRegister();
    void showNoSchedule(const std::string& reason);
    std::string firstBannerPath() const;
    // Says once, at start, when the record-store library or the VAT table is
    // missing: what still works, that the saved choices stay, what to do.
    void reportMissingFiles();

    void setUpLinks();

    Paths m_paths;
    TableLocations m_tables;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
    bool m_bSyncing = false;
    // "Linear abschreiben" was ticked by the program, not by the user.
    bool m_bLinearByProgram = false;
    int m_nSavedVatIndex = -1;  // the VAT choice read at start
    int m_nSavedAssetType = -1; // the asset type read at start
    // Runs out shortly after the last change of an input: the settings are
    // saved then as well as at the end, so that a crash or a lost display
    // loses nothing. Made once the settings are restored.
    static constexpr int kSaveDelayMs = 1000;
    QTimer* m_saveTimer = nullptr;
    bool m_bSaveFailureShown = false;

    CTreeListCtrl* m_treeList = nullptr;
    QCheckBox* m_chkMemo = nullptr;
    QComboBox* m_cboAction = nullptr;
    CDBComboBox* m_cboVat = nullptr;
    QCheckBox* m_chkGross = nullptr;
    QLineEdit* m_edtTitle = nullptr;
    QCheckBox* m_chkMovable = nullptr;
    CIntegerEdit* m_edtAmount = nullptr;
    CDBDateEdit* m_edtDate = nullptr;
    QCheckBox* m_chkLinear = nullptr;
    platform::ListCtrl* m_lstSchedule = nullptr;
    platform::Edit* m_edtYears = nullptr;
    QCheckBox* m_chkSubcategories = nullptr;
    CDBComboBox* m_cboAlpha = nullptr;
    StartupLoad m_readAhead; // taken over when the window is initialised
    ZEVAZAvedOvur* m_linkPartner = nullptr;
    ZEVAZAvedOvur* m_linkAdvert = nullptr;
    ZEVAZAvedOvur* m_linkMaker = nullptr;
    BannerColumn* m_bannerColumn = nullptr; // a child of the window
    ScheduleListView m_scheduleView{nullptr};
    LawHintLine* m_lawHints = nullptr;
    LawModeBox* m_chkByLaw = nullptr;
    LawChoiceControls* m_lawChoices = nullptr;
    std::string m_strAssetNumber; // of the chosen asset type, for the rules that name it
    // What the list shows, for the lines above the printout.
    std::optional<ScheduleRequest> m_shownRequest;
    std::vector<ScheduleRow> m_shownRows;
    QPointer<RegisterWindow> m_registerWindow;
};
