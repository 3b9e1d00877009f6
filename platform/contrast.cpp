#include "platform/contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](double a, double b) {
        return a + (b - a) * share;
    };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor WithContrast(const QColor& colour, const QColor& background, double minimum) {
    if (ContrastRatio(colour, background) >= minimum)
        return colour;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor target =
        ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    // Halving the interval: the contrast grows steadily on the way to the target.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        if (ContrastRatio(mixed(colour, target, middle), background) >= minimum)
            high = middle;
        else
            low = middle;
    }
    // Rounding to whole channel values may lose a little: step on until it holds.
    QColor result = mixed(colour, target, high);
    for (double share = high; ContrastRatio(result, background) < minimum && share < 1.0;) {
        share = std::min(1.0, share + 1.0 / 256);
        result = mixed(colour, target, share);
    }
    return result;
}

} // namespace platform
