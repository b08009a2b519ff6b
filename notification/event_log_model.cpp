/*
 * Supplies a table view with event log rows held as plain structs, building each cell's text when
 * it is asked for. The view's requests come in through data(), which checks the index and takes
 * the text from cellText(). Rows enter in batches at the end and leave all together, and both
 * changes are announced to attached views through the begin and end calls of the base class.
 */
#include "notification/event_log_model.h"

#include <utility>

EventLogModel::EventLogModel(const QStringList& headings, const QStringList& classNames, QObject* parent)
    : QAbstractTableModel(parent),
      m_headings(headings),
      m_classNames(classNames),
      m_cellFont(QStringLiteral("Verdana"), 8, QFont::Normal)
{
}

int EventLogModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EventLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kEventLogColumns;
}

QString EventLogModel::typeText(int eventClass) const
{
    // A class outside the table, only in a damaged log, shows its number.
    if (eventClass >= 0 && eventClass < m_classNames.size())
        return m_classNames[eventClass];
    return QString::number(eventClass);
}

QString EventLogModel::cellText(int row, int column) const
{
    // The row is not checked here, so a direct caller must keep it below rowCount().
    const EventLogRow& r = m_rows[row];
    switch (column) {
    case COL_NUMBER:
        return QString::number(row + 1);
    case COL_MODULE:
        return r.issuedModule;
    case COL_DATE:
        return r.dateTime;
    case COL_TYPE:
        return typeText(r.eventClass);
    case COL_MESSAGE:
        return r.message;
    default:
        return QString();
    }
}

QVariant EventLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kEventLogColumns)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::FontRole:
        return m_cellFont;
    case Qt::TextAlignmentRole:
        if (index.column() != COL_MESSAGE)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant EventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
        return m_headings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EventLogModel::flags(const QModelIndex& index) const
{
    // Shown only: no cell can be selected or edited.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void EventLogModel::appendRows(QList<EventLogRow> rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last index is inclusive: 3 rows added to 10 announce 10 to 12. An empty batch would put
    // last before first, hence the early return.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    // The first batch hands over its whole buffer, so a large log is not copied row by row.
    if (m_rows.isEmpty())
        m_rows = std::move(rows);
    else
        m_rows.append(std::move(rows));
    endInsertRows();
}

void EventLogModel::removeAllRows()
{
    if (m_rows.isEmpty())
        return;
    // Rows are removed, not the model reset, so that the columns keep their
    // widths as the headings stay.
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    // clear() may keep the allocated capacity; squeeze() gives that memory back.
    m_rows.squeeze();
    endRemoveRows();
}
