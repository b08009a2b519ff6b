#pragma once
// The event log viewer's table: a view over the page's rows that sizes its
// columns to the widest text of all rows and each row to its count of text
// lines, without asking every cell of a large log for its size.

#include <array>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTableView>

#include "notification/cell_text_width.h"
#include "notification/event_log_model.h"

// The columns fill at least this width after fitting.
constexpr int kFittedColumnsWidth = 585;

// Widens columns whose total falls short of 585 pixels: "Issued Module" by
// half the rest, rounded down, and "Message" by the other half; a rest of 1
// goes to "Issued Module".
void FitColumnWidths(std::array<int, kEventLogColumns>& widths);

class EventLogTable : public QTableView {
    Q_OBJECT

public:
    EventLogTable(const QStringList& headings, const QStringList& classNames, QWidget* parent);

    EventLogModel* rows() const { return m_rows; }

    // Appends rows at the end, sizes the new rows and fits the columns.
    // Older rows keep their heights: a row's height follows its count of
    // lines alone, as nothing wraps.
    void appendRows(QList<EventLogRow> rows);
    // Removes every row; the headings and the column widths stay.
    void removeAllRows();

    // What a cell of the row or column asks for; the sizing of QTableView
    // uses these.
    int sizeHintForRow(int row) const override;
    int sizeHintForColumn(int column) const override;

private:
    void measure(int first, int last);
    void sizeRows(int first, int last);
    void fitColumns();
    int lineCount(int row) const;
    bool heightKey(int row, QByteArray* key) const;
    int rowHeaderHint() const;

    EventLogModel* m_rows;
    CellTextWidth m_textWidth;
    // The widest text of each column so far and its row.
    struct Widest {
        qreal width = -1;
        int row = -1;
    };
    std::array<Widest, kEventLogColumns> m_widest;
    // Row heights by count of lines, for rows of Latin letters only, and by
    // the scripts of each line, for the others.
    mutable QHash<int, int> m_heightForLines;
    mutable QHash<QByteArray, int> m_heightForScripts;
    mutable int m_rowHeaderHint = -1;
};
