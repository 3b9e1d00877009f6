#include "platform/dialog_template.h"

#include "platform/control_id.h"
#include "platform/drop_down_list.h"
#include "platform/list_ctrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

// Rounded a * b / c, as the platform converts dialog units.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QWidget* createStandardControl(const ControlTemplate& control, QWidget* parent) {
    const QString caption = QString::fromUtf8(control.caption);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::OwnerDrawButton:
        return new QPushButton(caption, parent);
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(caption, parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlKind::DropDownList:
    case ControlKind::SortedDropDownList:
        return new DropDownList(parent);
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::CentredLabel: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return label;
    }
    case ControlKind::ClientEdgeStatic: {
        auto* label = new QLabel(parent);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::ListView:
        return new ListCtrl(parent);
    case ControlKind::EtchedLine: {
        auto* line = new QFrame(parent);
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        return line;
    }
    case ControlKind::Icon: {
        auto* icon = new QLabel(parent);
        icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return icon;
    }
    }
    return nullptr;
}

} // namespace

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(letters);
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect dialogUnitsToPixels(const QRect& du, DialogBaseUnits base) {
    const int left = mulDiv(du.x(), base.x, 4);
    const int top = mulDiv(du.y(), base.y, 8);
    const int right = mulDiv(du.x() + du.width(), base.x, 4);
    const int bottom = mulDiv(du.y() + du.height(), base.y, 8);
    return QRect(left, top, right - left, bottom - top);
}

QFont dialogFontFor(const DialogTemplate& tmpl, const QFont& desktop, QSize available) {
    // Room for the title bar and the edges the window manager adds.
    const QSize frame(16, 48);
    QFont font(QString::fromUtf8(tmpl.fontFamily));
    font.setStyleHint(QFont::SansSerif);
    double size = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : tmpl.fontPointSize;
    for (;; size -= 0.5) {
        font.setPointSizeF(std::max(size, kSmallestDialogPointSize));
        const QSize window =
            dialogUnitsToPixels(QRect(0, 0, tmpl.width, tmpl.height), dialogBaseUnits(font))
                .size() +
            frame;
        if (size <= kSmallestDialogPointSize || available.isEmpty() ||
            (window.width() <= available.width() && window.height() <= available.height()))
            return font;
    }
}

void buildDialog(QDialog* dialog, const DialogTemplate& tmpl, const ControlFactory& factory) {
    dialog->setWindowTitle(QString::fromUtf8(tmpl.caption));
    const QScreen* screen = dialog->screen();
    const QFont font = dialogFontFor(tmpl, QApplication::font(),
                                     screen ? screen->availableGeometry().size() : QSize());
    dialog->setFont(font);
    const DialogBaseUnits base = dialogBaseUnits(font);
    dialog->setFixedSize(dialogUnitsToPixels(QRect(0, 0, tmpl.width, tmpl.height), base).size());

    for (const ControlTemplate& control : tmpl.controls) {
        QWidget* widget = factory ? factory(control, dialog) : nullptr;
        if (!widget)
            widget = createStandardControl(control, dialog);
        setControlId(widget, control.id);
        QRect rect =
            dialogUnitsToPixels(QRect(control.x, control.y, control.width, control.height), base);
        if (control.kind == ControlKind::DropDownList ||
            control.kind == ControlKind::SortedDropDownList) {
            // The template height of a drop-down list includes its open list;
            // the closed box is one edit line high.
            if (auto* list = qobject_cast<DropDownList*>(widget))
                list->setDroppedHeight(rect.height());
            rect.setHeight(
                dialogUnitsToPixels(QRect(0, 0, 0, kClosedDropDownListHeight), base).height());
        }
        widget->setGeometry(rect);
        widget->setVisible(control.visible);
    }
}

} // namespace platform
