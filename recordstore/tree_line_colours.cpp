#include "recordstore/tree_line_colours.h"

#include "platform/contrast.h"

#include <QPalette>

TreeLineColours TreeLineColoursFor(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    // The palette's own mid tone is too faint on most backgrounds: it is
    // darkened (or lightened) just enough.
    const QColor lines =
        platform::WithContrast(palette.color(QPalette::Mid), base, platform::kControlContrast);
    const QColor sign =
        platform::WithContrast(palette.color(QPalette::Text), base, platform::kTextContrast);
    return {lines, lines, base, sign};
}
