// Writes into a register for the process tests:
//   register_store_writer FILE add COUNT TAG    adds COUNT assets "TAG i"
//   register_store_writer FILE both COUNT TAG   each time also raises the
//                                               counter in the note of asset 1
// After each committed change it prints the asset's id on a line of its own,
// so that a test that kills it knows what was committed.

#include "register/store/register_store.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Asset NamedAsset(const std::string& name, int i) {
    Asset asset;
    asset.name = name;
    asset.acquired = 20250101 + (i % 28);
    asset.net = 10000 + i;
    asset.basis = asset.net;
    asset.rule = {{0, 1}, {0, 1}, 36};
    asset.note = std::string(200, 'n');
    return asset;
}

// Read, change, store; read again when another writer came first.
bool RaiseCounter(RegisterStore& store) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        Asset counter;
        if (!store.readAsset(1, counter))
            return false;
        counter.note = std::to_string(std::stoll(counter.note) + 1);
        const StoreStatus status = store.changeAsset(counter);
        if (status)
            return true;
        if (status.failure != StoreFailure::Conflict)
            return false;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string mode = argv[2];
    const int count = std::atoi(argv[3]);
    RegisterStore store;
    RegisterOpenOptions options;
    options.busyTimeoutMs = 60000;
    if (const StoreStatus opened = store.open(argv[1], options); !opened) {
        std::fprintf(stderr, "%s\n", opened.message.c_str());
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        Asset asset = NamedAsset(std::string(argv[4]) + " " + std::to_string(i), i);
        if (const StoreStatus added = store.addAsset(asset); !added) {
            std::fprintf(stderr, "%s\n", added.message.c_str());
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(asset.id));
        std::fflush(stdout);
        if (mode == "both" && !RaiseCounter(store)) {
            std::fprintf(stderr, "counter not raised\n");
            return 1;
        }
    }
    return 0;
}
