#include "media/link_colours.h"

#include "platform/contrast.h"

#include <QPalette>

LinkColours LinkColoursFor(const QPalette& palette, const QColor& background) {
    const auto readable = [&background](const QColor& colour) {
        return platform::WithContrast(colour, background, platform::kTextContrast);
    };
    const QColor link = readable(palette.color(QPalette::Link));
    return {link, readable(palette.color(QPalette::LinkVisited)), link};
}
