#pragma once
// EventLogPage: the event log viewer of the basic stack. It reads the event
// log file once, when it is made, and afterwards shows the events that the
// API object queues; it saves a copy of the log and clears it.

#include <QWidget>

class QFile;
class QLabel;
class QPixmap;
class QPushButton;
class EventLogTable;
struct EventLogRow;

class EventLogPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    explicit EventLogPage(const QPixmap* pageBackground, QWidget* parent = nullptr);

    EventLogTable* table() const { return m_pEventTable; }
    QPushButton* saveButton() const { return m_pSaveButton; }
    QPushButton* clearButton() const { return m_pClearButton; }

public slots:
    void slotRefreshGUIData();
    void slotClearEvent();
    void slotSaveToFile();

private:
    void loadEventLog();
    void updateEventLog();
    QString logPath() const;
    bool openLog(QFile& log) const;
    QString title() const;
    EventLogRow makeRow(int code, const QString& issuedModule, const QString& dateTime, int eventClass,
                        const QString& message) const;

    const QPixmap* m_pageBackground;
    QLabel* m_pTitle = nullptr;
    EventLogTable* m_pEventTable = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
};
