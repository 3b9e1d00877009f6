// Build-time tool for the shipped tables.
//
//   table_generator afa <afa-tabelle.tsv> <out.dbd>      asset table from its readable source
//   table_generator import <exchange.tsv> <out.dbd>      table from a file in exchange format
//   table_generator install <generated.dbd> <dest.dbd> <stamp>
//       copies the generated table to dest unless the user changed dest since the last
//       copy (see table_install.h)
//   table_generator zaehlen <afa-tabelle.tsv>            entries per section and evidence
//       level, as the Markdown table in QUELLE.md
//
// The tables are written through the record-store library's own import. A mistake in a
// source stops with "file:line: message" and leaves no table behind.

#include "data/asset_table_source.h"
#include "data/table_install.h"
#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<AssetTableRows> ReadSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": Quelle nicht lesbar\n";
        return std::nullopt;
    }
    auto result = ReadAssetTableSource(in);
    if (const auto* error = std::get_if<AssetTableError>(&result)) {
        std::cerr << path << ':' << error->line << ": " << error->message << '\n';
        return std::nullopt;
    }
    return std::get<AssetTableRows>(std::move(result));
}

bool ImportInto(const std::string& exchangePath, const std::string& tablePath) {
    const int32_t table = KALMIR_OpenDB(
        tablePath.c_str(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
    if (table == 0)
        return false;
    const int32_t added = KALMIR_Import(table, exchangePath.c_str(), KALMIR_ROOT, 0);
    KALMIR_CloseDB(table);
    if (added < 0)
        std::cerr << "Import fehlgeschlagen: " << KALMIR_GetLastErrorString() << '\n';
    return added >= 0;
}

int GenerateAssetTable(const std::string& sourcePath, const std::string& tablePath) {
    std::error_code ignored;
    fs::remove(tablePath, ignored);
    const auto rows = ReadSource(sourcePath);
    if (!rows)
        return 1;
    const std::string exchangePath = tablePath + ".import.tsv";
    {
        std::ofstream out(exchangePath, std::ios::binary | std::ios::trunc);
        out << AssetTableAsExchange(*rows);
    }
    const bool ok = ImportInto(exchangePath, tablePath);
    fs::remove(exchangePath, ignored);
    if (!ok)
        fs::remove(tablePath, ignored);
    return ok ? 0 : 1;
}

int Install(const fs::path& generated, const fs::path& destination, const fs::path& stamp) {
    switch (InstallGeneratedTable(generated, destination, stamp)) {
    case InstallResult::Installed:
    case InstallResult::Unchanged:
        return 0;
    case InstallResult::KeptUserCopy:
        std::cout << destination.filename().string()
                  << " wurde seit dem letzten Erzeugen geändert und bleibt erhalten; die neu "
                     "erzeugte Tabelle liegt in "
                  << generated.string() << '\n';
        return 0;
    case InstallResult::Failed:
        break;
    }
    std::cerr << destination.string() << ": Kopieren fehlgeschlagen\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "afa")
        return GenerateAssetTable(args[1], args[2]);
    if (args.size() == 3 && args[0] == "import") {
        std::error_code ignored;
        fs::remove(args[2], ignored);
        return ImportInto(args[1], args[2]) ? 0 : 1;
    }
    if (args.size() == 4 && args[0] == "install")
        return Install(args[1], args[2], args[3]);
    if (args.size() == 2 && args[0] == "zaehlen") {
        const auto rows = ReadSource(args[1]);
        if (rows)
            std::cout << EvidenceCountTable(*rows);
        return rows ? 0 : 1;
    }
    std::cerr << "Aufruf: table_generator afa|import QUELLE ZIEL | install ERZEUGT ZIEL STEMPEL"
                 " | zaehlen QUELLE\n";
    return 2;
}
