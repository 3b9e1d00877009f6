#pragma once
// A temporary home for register files and their backups, and an asset with
// every field set to something other than its default.

#include "register/asset.h"
#include "register/store/register_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <string>

class RegisterStoreHome {
public:
    RegisterStoreHome() {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        qunsetenv("NORVALO_VERZEICHNIS");
    }
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }
    std::string backups(const char* registerName) const {
        return path("norvalo/Sicherungen/") + registerName;
    }
    QStringList backupFiles(const char* registerName) const {
        return QDir(QString::fromStdString(backups(registerName)))
            .entryList({"*.sqlite"}, QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

inline Asset FullAsset() {
    Asset asset;
    asset.inventory = "INV-7/2025";
    asset.name = "Lieferwagen „Kasten“ mit Regal";
    asset.tableNumber = "4.2.1";
    asset.group = AssetGroup::Vehicles;
    asset.acquired = 20250910;
    asset.net = 5000000;
    asset.vat = 950000;
    asset.vatPercentHundredths = 1900;
    asset.basis = 5950000; // without input-tax deduction: net + VAT
    asset.kind = AssetKind::Ordinary;
    asset.rule = {{3, 1}, {3, 10}, 120};
    asset.memo = true;
    asset.software = true;
    asset.lawRule = "degressiv, höchstens das Dreifache, höchstens 30 %";
    asset.lawSource = "§ 7 Abs. 2 EStG i. d. F. des Wachstumschancengesetzes";
    asset.inputTaxDeduction = false;
    asset.disposalMonthCounts = false;
    asset.disposal = Disposal{20270815, DisposalKind::Withdrawal, 1234567};
    asset.takeover = Takeover{2026, 4200000};
    asset.supplier = "Autohaus Beispiel";
    asset.document = "RE-2025-0815";
    asset.note = "Zweitschlüssel im Büro; Ölwechsel 09/2026";
    return asset;
}

inline Asset PlainAsset(const std::string& name, RegisterDay acquired, Cents net) {
    Asset asset;
    asset.name = name;
    asset.acquired = acquired;
    asset.net = net;
    asset.vat = net * 19 / 100;
    asset.vatPercentHundredths = 1900;
    asset.basis = net;
    asset.rule = {{0, 1}, {0, 1}, 36};
    asset.lawRule = "linear";
    asset.lawSource = "§ 7 Abs. 1 EStG";
    return asset;
}
