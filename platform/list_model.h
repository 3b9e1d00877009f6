#pragma once
// The rows and columns of a list control: texts (stored, or asked of the owner on
// demand), item data, indent, picture index and the state bits that the view's
// selection does not hold.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace platform {

// Supplies the texts of rows whose text is asked for on demand.
class ListTextSource {
public:
    virtual ~ListTextSource() = default;
    // The text of a cell, cut at whole characters to at most bufferSize - 1 code
    // points (bufferSize < 1: no cut).
    virtual QString callbackText(int row, int column, int bufferSize) const = 0;
    // What assistive technology reads about a row beyond its text (its place
    // in a tree, say); empty for nothing.
    virtual QString accessibleDescription(int /*row*/) const { return {}; }
};

// One row as it is inserted.
struct ListItem {
    QString text;              // column 0, unless textCallback
    bool textCallback = false; // column 0 is asked of the text source
    std::intptr_t data = 0;
    int indent = 0;
    int image = -1;
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(const ListTextSource* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Columns.
    void insertListColumn(int index, const QString& heading, Qt::Alignment alignment);
    bool removeListColumn(int index);
    Qt::Alignment columnAlignment(int column) const;

    // Rows; invalid rows are ignored or answer the defaults.
    int insertItem(int row, const ListItem& item);
    bool deleteItem(int row);
    void deleteAllItems();

    QString text(int row, int column, int bufferSize) const;
    bool setText(int row, int column, const QString& text);
    // A row's own value, beside the model's roles (whose overloads stay visible).
    using QAbstractTableModel::itemData;
    using QAbstractTableModel::setItemData;
    std::intptr_t itemData(int row) const;
    bool setItemData(int row, std::intptr_t data);
    int indent(int row) const;
    bool setIndent(int row, int indent);
    int image(int row) const;
    bool setImage(int row, int image);
    // The row's accessible description changed: views and assistive
    // technology hear of it.
    void accessibleDescriptionChanged(int row);
    unsigned extraState(int row) const;
    bool setExtraState(int row, unsigned state);

    // True while rows are being removed (selection changes then are no user changes).
    bool removingRows() const { return m_removing; }

private:
    struct Row {
        QString text;
        bool textCallback = false;
        QStringList subTexts; // columns 1 and up
        std::intptr_t data = 0;
        int indent = 0;
        int image = -1;
        unsigned extraState = 0;
    };
    struct Column {
        QString heading;
        Qt::Alignment alignment;
    };

    bool valid(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    void rowChanged(int row);

    const ListTextSource* m_source;
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    bool m_removing = false;
};

} // namespace platform
