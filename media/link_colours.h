#pragma once

#include <QColor>

class QPalette;

// The colours of a link's caption, taken from the palette's link colours and
// made to stand out from the link's background as text must.
struct LinkColours {
    QColor link;
    QColor visited;
    QColor hot; // under the mouse
};

LinkColours LinkColoursFor(const QPalette& palette, const QColor& background);
