#pragma once

#include <QLineEdit>

class QMimeData;

namespace platform {

// A single-line edit control. `changed` is the change notification: it is
// emitted for every change of the text, by the user or by code, and also
// when code sets the text it already holds, as the platform's edit does.
// Enter takes the input (`takeInput`) and goes on to the parent window.
// Subclasses filter keys through `acceptsKey`; pasted text (Ctrl+V,
// Shift+Insert, the context menu's "Einfügen", the middle button) goes
// through the same filter, character by character, and a drop is taken only
// when the filter lets all of its text through and it is no dragged link.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    // Sets the text and always sends the change notification.
    void setWindowText(const QString& text);

    // Inserts `text` at the cursor as if it were typed: characters the key
    // filter refuses, and control characters, are left out.
    void insertTyped(const QString& text);

    // Takes what was typed as leaving the field does (a date or amount shown
    // in its complete form); Enter does it too. Nothing by default.
    virtual void takeInput() {}

signals:
    void changed();

protected:
    // `code` is the key's filter code (platform::filterCode). A rejected key
    // never reaches the edit; it goes on to the parent (so Escape still
    // closes a dialog).
    virtual bool acceptsKey(int code) const;

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString typedCharacters(const QString& text) const;
    bool acceptsDrop(const QMimeData* mimeData) const;
};

} // namespace platform
