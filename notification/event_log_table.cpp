#include "notification/event_log_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>

namespace {

// The columns whose texts decide a row's height; the number is one line
// of digits.
const int kTextColumns[] = {COL_MODULE, COL_DATE, COL_TYPE, COL_MESSAGE};

// Below this, characters are drawn with the cell font itself.
constexpr char32_t kLatinEnd = 0x250;

bool OnlyLatin(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= kLatinEnd)
            return false;
    }
    return true;
}

// Appends, line by line, what may draw the line's characters from another
// font: their scripts, or the characters themselves when they belong to no
// one script.
void AppendLineScripts(const QString& text, QByteArray* key)
{
    std::vector<char32_t> classes;
    auto flush = [&] {
        std::sort(classes.begin(), classes.end());
        classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
        for (char32_t c : classes)
            key->append(reinterpret_cast<const char*>(&c), sizeof c);
        key->append('\n');
        classes.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c == '\n') {
            flush();
            continue;
        }
        if (c < kLatinEnd)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const QChar::Script script = QChar::script(c);
        const bool shared =
            script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
        classes.push_back(shared ? 0x80000000u | c : char32_t(script));
    }
    flush();
}

}  // namespace

void FitColumnWidths(std::array<int, kEventLogColumns>& widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    if (total >= kFittedColumnsWidth)
        return;
    const int rest = kFittedColumnsWidth - total;
    const int half = rest / 2;
    if (half >= 1) {
        widths[COL_MODULE] += half;
        widths[COL_MESSAGE] += rest - half;
    } else {
        widths[COL_MODULE] += 1;
    }
}

EventLogTable::EventLogTable(const QStringList& headings, const QStringList& classNames, QWidget* parent)
    : QTableView(parent),
      m_rows(new EventLogModel(headings, classNames, this)),
      m_textWidth(m_rows->cellFont())
{
    setModel(m_rows);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int EventLogTable::lineCount(int row) const
{
    int lines = 1;
    for (int column : kTextColumns)
        lines = std::max(lines, int(m_rows->cellText(row, column).count(QLatin1Char('\n'))) + 1);
    return lines;
}

bool EventLogTable::heightKey(int row, QByteArray* key) const
{
    bool latin = true;
    for (int column : kTextColumns)
        latin = latin && OnlyLatin(m_rows->cellText(row, column));
    if (latin)
        return false;
    for (int column : kTextColumns) {
        AppendLineScripts(m_rows->cellText(row, column), key);
        key->append('\0');
    }
    return true;
}

int EventLogTable::sizeHintForRow(int row) const
{
    if (row < 0 || row >= m_rows->rowCount())
        return QTableView::sizeHintForRow(row);
    // All cells share one font and nothing wraps, so a row's height follows
    // from its lines and the fonts that draw them: the delegate is asked once
    // for each kind of row.
    QByteArray key;
    const bool scripts = heightKey(row, &key);
    const int lines = scripts ? 0 : lineCount(row);
    int* known = scripts ? &m_heightForScripts[key] : &m_heightForLines[lines];
    if (*known == 0) {
        ensurePolished();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int column = 0; column < kEventLogColumns; ++column) {
            const QModelIndex index = m_rows->index(row, column);
            *known = std::max(*known, itemDelegateForIndex(index)->sizeHint(option, index).height());
        }
    }
    return showGrid() ? *known + 1 : *known;
}

int EventLogTable::sizeHintForColumn(int column) const
{
    if (column < 0 || column >= kEventLogColumns || m_widest[column].row < 0 ||
        m_widest[column].row >= m_rows->rowCount())
        return QTableView::sizeHintForColumn(column);
    // The widest text of the column, wherever its row is.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = m_rows->index(m_widest[column].row, column);
    const int hint = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return showGrid() ? hint + 1 : hint;
}

int EventLogTable::rowHeaderHint() const
{
    // The hidden row headings hold numbers, all of one height.
    if (m_rowHeaderHint < 0)
        m_rowHeaderHint = verticalHeader()->sectionSizeHint(0);
    return m_rowHeaderHint;
}

void EventLogTable::measure(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < kEventLogColumns; ++column) {
            if (m_textWidth.widen(m_rows->cellText(row, column), &m_widest[column].width))
                m_widest[column].row = row;
        }
    }
}

void EventLogTable::sizeRows(int first, int last)
{
    QHeaderView* header = verticalHeader();
    const int headerHint = rowHeaderHint();
    // While its updates are held back, the header does not work out the
    // place of every row after each resize.
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (int row = first; row <= last; ++row)
        header->resizeSection(row, std::max(sizeHintForRow(row), headerHint));
    header->setUpdatesEnabled(updates);
}

void EventLogTable::fitColumns()
{
    // The headings' own style sheet counts, also before the page is shown.
    horizontalHeader()->ensurePolished();
    resizeColumnsToContents();
    std::array<int, kEventLogColumns> widths;
    for (int column = 0; column < kEventLogColumns; ++column)
        widths[column] = columnWidth(column);
    FitColumnWidths(widths);
    for (int column = 0; column < kEventLogColumns; ++column)
        setColumnWidth(column, widths[column]);
}

void EventLogTable::appendRows(QList<EventLogRow> rows)
{
    if (rows.isEmpty())
        return;
    const int first = m_rows->rowCount();
    m_rows->appendRows(std::move(rows));
    const int last = m_rows->rowCount() - 1;
    measure(first, last);
    sizeRows(first, last);
    fitColumns();
}

void EventLogTable::removeAllRows()
{
    m_rows->removeAllRows();
    m_widest = {};
    m_textWidth.clear();
}
