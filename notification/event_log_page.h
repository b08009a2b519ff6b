#pragma once
// EventLogPage: the event log viewer of the basic stack. Its table, the
// reading of the log file and the save and clear actions come later.

#include <QWidget>

class QPixmap;

class EventLogPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    explicit EventLogPage(const QPixmap* pageBackground, QWidget* parent = nullptr);

public slots:
    void slotRefreshGUIData();
    void slotClearEvent();
    void slotSaveToFile();

private:
    const QPixmap* m_pageBackground;
};
