#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <span>

class QDialog;
class QFont;
class QWidget;

namespace platform {

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    OwnerDrawButton,
    GroupBox,
    DropDownList,
    SortedDropDownList,
    Label,
    CentredLabel,
    ClientEdgeStatic,
    CheckBox,
    Edit,
    ListView,
    EtchedLine,
    Icon,
};

// The height of a closed drop-down list in dialog units; its template height
// includes the open list.
constexpr int kClosedDropDownListHeight = 14;

// One control of a dialog template; the rectangle is in dialog units.
struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* caption; // UTF-8
    int x, y, width, height;
    bool visible;
};

struct DialogTemplate {
    const char* caption;
    const char* fontFamily;
    int fontPointSize;
    int width, height; // dialog units
    std::span<const ControlTemplate> controls;
};

// Dialog base units: the dialog font's average character width and height in
// pixels. A horizontal dialog unit is a quarter of the former, a vertical one
// an eighth of the latter.
struct DialogBaseUnits {
    int x;
    int y;
};

DialogBaseUnits dialogBaseUnits(const QFont& font);

// The smallest point size a dialog font is scaled down to.
constexpr double kSmallestDialogPointSize = 6.0;

// The dialog's font: the template's family at the desktop font's size, as
// dialog units scale with a large font; scaled down in half points to the
// largest size whose window, with room for its frame, fits `available` (the
// screen's area without panels), but not below kSmallestDialogPointSize.
QFont dialogFontFor(const DialogTemplate& tmpl, const QFont& desktop, QSize available);
QRect dialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base);

// Creates the control for one template entry, or returns nullptr to let the
// builder create the standard control of its kind.
using ControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

// Lays out `dialog` from the template: caption, font, fixed size, and every
// control at its place, in template order (which is the tab order), each
// carrying its control id; hidden controls are created but never shown.
void buildDialog(QDialog* dialog, const DialogTemplate& tmpl, const ControlFactory& factory = {});

} // namespace platform
