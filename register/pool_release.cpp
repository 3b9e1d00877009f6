#include "register/pool_release.h"

#include "register/cent_arithmetic.h"

Cents PoolRelease(Cents total, int yearIndex) {
    if (yearIndex < 0 || yearIndex > 4)
        return 0;
    const Cents fifth = RoundedQuotient(total, 5);
    return yearIndex < 4 ? fifth : total - 4 * fifth;
}

Cents PoolBookValueAfter(Cents total, int yearIndex) {
    if (yearIndex < 0)
        return total;
    if (yearIndex >= 4)
        return 0;
    return total - (yearIndex + 1) * RoundedQuotient(total, 5);
}
