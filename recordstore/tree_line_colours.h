#pragma once

#include <QColor>

class QPalette;

// The colours of the tree's connecting lines and its open/close boxes, taken
// from the palette: lines and box edges stand out from the rows' background
// as a control's parts must, the sign in the box as text does.
struct TreeLineColours {
    QColor lines;
    QColor boxBorder;
    QColor boxFill;
    QColor sign;
};

TreeLineColours TreeLineColoursFor(const QPalette& palette);
