#pragma once

#include <QColor>

namespace platform {

// The contrast that text needs against its background, and that the lines
// and boxes of a control need (the usual accessibility guidelines, level AA).
constexpr double kTextContrast = 4.5;
constexpr double kControlContrast = 3.0;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);
// `colour` itself when it stands out from `background` by `minimum`;
// otherwise `colour` moved towards black or white (whichever stands out more
// from the background) just far enough.
QColor WithContrast(const QColor& colour, const QColor& background, double minimum);

} // namespace platform
