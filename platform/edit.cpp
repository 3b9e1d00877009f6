#include "platform/edit.h"

#include "platform/key_code.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace platform {

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &Edit::changed);
}

void Edit::setWindowText(const QString& text) {
    if (text == this->text())
        emit changed();
    else
        setText(text);
}

bool Edit::acceptsKey(int) const {
    return true;
}

QString Edit::typedCharacters(const QString& text) const {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // Below the blank the codes stand for editing keys, not characters.
        if (c.unicode() >= 0x20 && acceptsKey(c.unicode()))
            kept.append(c);
    }
    return kept;
}

void Edit::insertTyped(const QString& text) {
    const QString kept = typedCharacters(text);
    if (!isReadOnly() && !kept.isEmpty())
        insert(kept);
}

void Edit::keyPressEvent(QKeyEvent* event) {
    // The clipboard keys produce control characters that no filter lets
    // through, and Shift+Insert shares Insert's code: they are handled here.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        insertTyped(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        takeInput();
        event->ignore(); // the window decides what else Enter does
        return;
    }
    if (!acceptsKey(filterCode(event))) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste entry ("Einfügen") is the action tied to paste().
    for (QAction* action : menu->actions()) {
        // Qt ties it by the slot's name or by its address, depending on the version.
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        const bool byAddress = disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (byName || byAddress)
            connect(action, &QAction::triggered, this,
                    [this] { insertTyped(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection of X11, through the filter too.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            insertTyped(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

bool Edit::acceptsDrop(const QMimeData* mimeData) const {
    // A dragged link is an address, never a field's value, even where the
    // field takes any text.
    return mimeData && mimeData->hasText() && !mimeData->hasUrls() &&
           typedCharacters(mimeData->text()) == mimeData->text();
}

void Edit::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDrop(event->mimeData()))
        QLineEdit::dragEnterEvent(event);
    else
        event->ignore();
}

void Edit::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrop(event->mimeData()))
        QLineEdit::dragMoveEvent(event);
    else
        event->ignore();
}

void Edit::dropEvent(QDropEvent* event) {
    if (acceptsDrop(event->mimeData()))
        QLineEdit::dropEvent(event);
    else
        event->ignore();
}

} // namespace platform
