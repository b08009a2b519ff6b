#include "notification/event_log_page.h"

#include "shell/page_background.h"

EventLogPage::EventLogPage(const QPixmap* pageBackground, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    ApplyPageBackground(this, m_pageBackground);
}

void EventLogPage::slotRefreshGUIData()
{
}

void EventLogPage::slotClearEvent()
{
}

void EventLogPage::slotSaveToFile()
{
}
