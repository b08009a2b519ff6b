#pragma once
// The rows of the event log viewer and the table model over them. A row
// keeps the texts it shows, so that a log of many thousand events costs a
// few strings per row rather than an item object per cell.

#include <array>

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

constexpr int kEventLogColumns = 5;

enum EventLogColumn { COL_NUMBER = 0, COL_MODULE = 1, COL_DATE = 2, COL_TYPE = 3, COL_MESSAGE = 4 };

struct EventLogRow {
    QString issuedModule;
    QString dateTime;
    QString message;
    int eventClass = 0;
};

class EventLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // headings: the five column headings; classNames: the names of the
    // classes 0 to 2, in the user's language.
    EventLogModel(const QStringList& headings, const QStringList& classNames, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows. The number column shows the row's position
    // plus 1: rows are only ever appended at the end or all removed, so that
    // is the number the row got when it was added.
    QString cellText(int row, int column) const;
    const QFont& cellFont() const { return m_cellFont; }

    void appendRows(QList<EventLogRow> rows);
    void removeAllRows();

private:
    QString typeText(int eventClass) const;

    QStringList m_headings;
    QStringList m_classNames;
    QFont m_cellFont;
    QList<EventLogRow> m_rows;
};
