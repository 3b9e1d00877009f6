#include "register/pool_release.h"

Cents PoolRelease(Cents total, int yearIndex) {
    if (yearIndex < 0 || yearIndex >= kPoolYears)
        return 0;
    return PoolReleases(total)[static_cast<std::size_t>(yearIndex)];
}

Cents PoolBookValueAfter(Cents total, int yearIndex) {
    const std::array<Cents, kPoolYears> releases = PoolReleases(total);
    Cents book = total;
    for (int i = 0; i <= yearIndex && i < kPoolYears; ++i)
        book -= releases[static_cast<std::size_t>(i)];
    return book;
}
