#include "notification/event_log_page.h"

#include <algorithm>
#include <utility>

#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

#include "controller/kvraid_api.h"
#include "notification/event_log_line.h"
#include "notification/event_log_table.h"
#include "platform/atomic_file.h"
#include "shell/file_dialog.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "texts/shared_texts.h"

namespace {

const int kInitialWidths[kEventLogColumns] = {35, 100, 100, 60, 294};

const char kHeaderStyle[] =
    " QHeaderView::section { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, "
    "stop: 0.5 #505050, stop: 0.6 #434343, stop:1 #656565); color: white; padding-left: 4px; border: 1px solid "
    "#6c6c6c; }";

bool IsEnclosureAlarm(int code)
{
    return code >= 28 && code <= 30;
}

// What BuildEventText reads of a record: equal keys give equal texts, so a
// large log renders each distinct event once and its rows share the text.
struct TextKey {
    int32_t code;
    uint8_t port;
    uint8_t controller;
    QString raid;
    QString disk;
    QString controllerText;

    bool operator==(const TextKey& o) const
    {
        return code == o.code && port == o.port && controller == o.controller && raid == o.raid &&
               disk == o.disk && controllerText == o.controllerText;
    }
};

size_t qHash(const TextKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.code, k.port, k.controller, k.raid, k.disk, k.controllerText);
}

// The texts remembered while a log is read. A log repeats few distinct
// events; where it does not, remembering them would only cost memory, so a
// full memory starts again.
constexpr qsizetype kRememberedTexts = 4096;

// The one copy of a text that repeats from row to row.
QString Shared(QSet<QString>& known, const QString& text)
{
    auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    if (known.size() >= kRememberedTexts)
        known.clear();
    known.insert(text);
    return text;
}

// About the shortest line the log writer writes: the rows of a log are
// reserved at once from its size rather than grown step by step.
constexpr qint64 kShortestLine = 40;

// What a copy of the log holds in memory at a time.
constexpr qsizetype kCopyPiece = 1 << 20;

}  // namespace

EventLogPage::EventLogPage(const QPixmap* pageBackground, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    ApplyPageBackground(this, m_pageBackground);
    const int w = m_pageBackground ? m_pageBackground->width() : width();
    const int h = m_pageBackground ? m_pageBackground->height() : height();

    m_pTitle = new QLabel(this);
    m_pTitle->setText(QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
                          .arg(QStringLiteral("black"), title().toHtmlEscaped()));
    m_pTitle->setGeometry(35, 8, 300, 24);
    m_pTitle->show();

    const QStringList headings = {tr("No."), tr("Issued Module"), tr("Date"), tr("Type"), tr("Message")};
    QStringList classNames;
    for (const char* name : g_szEventClass)
        classNames << SharedText(name);
    m_pEventTable = new EventLogTable(headings, classNames, this);
    m_pEventTable->verticalHeader()->hide();
    for (int column = 0; column < kEventLogColumns; ++column)
        m_pEventTable->setColumnWidth(column, kInitialWidths[column]);
    m_pEventTable->horizontalHeader()->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    m_pEventTable->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
    m_pEventTable->setGeometry(0, 32, w - 18, h - 56);
    m_pEventTable->show();

    loadEventLog();

    QFont buttonFont(QStringLiteral("Verdana"), 9, QFont::Bold);
    m_pSaveButton = new QPushButton(tr("&Save To File"), this);
    m_pSaveButton->setFont(buttonFont);
    m_pSaveButton->setToolTip(tr("Save the event logs to a file..."));
    connect(m_pSaveButton, &QPushButton::clicked, this, &EventLogPage::slotSaveToFile);
    m_pSaveButton->setGeometry(w - 228, h - 22, 120, 22);

    m_pClearButton = new QPushButton(tr("&Clear"), this);
    m_pClearButton->setFont(buttonFont);
    m_pClearButton->setToolTip(tr("Clear all the event logs..."));
    connect(m_pClearButton, &QPushButton::clicked, this, &EventLogPage::slotClearEvent);
    m_pClearButton->setGeometry(w - 100, h - 22, 80, 22);

    if (m_pEventTable->rows()->rowCount() == 0) {
        m_pSaveButton->setEnabled(false);
        m_pClearButton->setEnabled(false);
    }
    m_pSaveButton->show();
    m_pClearButton->show();
}

QString EventLogPage::title() const
{
    return SharedText(g_szCommonText[TEXT_EVENT_LOG_VIEWER]);
}

QString EventLogPage::logPath() const
{
    // Without an application folder there is no log, as the writer keeps none.
    const QString folder = g_api.GetAppFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/KVRaidEvent.log");
}

bool EventLogPage::openLog(QFile& log) const
{
    // Only a regular file: a pipe or a device in its place would never end.
    return g_api.OpenEventLog(log);
}

EventLogRow EventLogPage::makeRow(int code, const QString& issuedModule, const QString& dateTime, int eventClass,
                                  const QString& message) const
{
    EventLogRow row;
    row.issuedModule = IsEnclosureAlarm(code)
                           ? QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]), issuedModule)
                           : issuedModule;
    row.dateTime = dateTime;
    row.eventClass = eventClass;
    row.message = message;
    return row;
}

void EventLogPage::loadEventLog()
{
    QFile file;
    if (!openLog(file))
        return;

    QList<EventLogRow> rows;
    // Only the rows filled take memory; the rest of the reservation is never touched.
    rows.reserve(qsizetype(std::min<qint64>(file.size() / kShortestLine + 1, 1 << 20)));
    QHash<TextKey, QString> messages;
    QSet<QString> modules;
    ForEachEventLogLine(file, [&](QByteArrayView line) {
        const EventLogLine read = ParseEventLogLine(line);
        const EVENT_LOG_INFO& r = read.record;
        const TextKey key{r.nCode, r.nPort, r.nController, r.raidText, r.diskText, r.controllerText};
        auto known = messages.constFind(key);
        if (known == messages.constEnd()) {
            QString display, source;
            g_api.BuildEventText(r, display, source);
            if (messages.size() >= kRememberedTexts)
                messages.clear();
            known = messages.insert(key, display);
        }
        rows.append(makeRow(r.nCode, Shared(modules, read.issuedModule), read.dateTime, read.eventClass,
                            known.value()));
    });
    file.close();
    if (rows.isEmpty())
        return;
    m_pEventTable->appendRows(std::move(rows));
    repaint();
}

void EventLogPage::slotRefreshGUIData()
{
    updateEventLog();
}

void EventLogPage::updateEventLog()
{
    const QList<EVENT_LOG_INFO> queue = g_api.TakeEventQueue();
    if (queue.isEmpty())
        return;
    QList<EventLogRow> rows;
    rows.reserve(queue.size());
    for (const EVENT_LOG_INFO& e : queue) {
        QString display, source;
        g_api.BuildEventText(e, display, source);
        rows.append(makeRow(e.nCode, e.issuedModule, e.dateTime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")),
                            e.nClass, display));
    }
    m_pEventTable->appendRows(std::move(rows));
    repaint();
    if (!m_pClearButton->isEnabled()) {
        m_pClearButton->setEnabled(true);
        m_pSaveButton->setEnabled(true);
    }
}

void EventLogPage::slotSaveToFile()
{
    if (m_pEventTable->rows()->rowCount() == 0) {
        ShowMessageBox(QMessageBox::Warning, this, title(), tr("No event logs!"));
        return;
    }
    const QString target =
        ShowFileDialog(FileDialogKind::Save, this, tr("Save the event logs to a file"), g_api.GetAppFolder(),
                       QStringLiteral("%1 (*.log *.txt)").arg(tr("Log file")));
    if (target.isEmpty())
        return;

    // The dialog has asked before naming an existing file, so the copy
    // replaces it, whole or not at all. It goes in pieces: the log may be
    // far larger than what its rows cost.
    QFile log;
    bool saved = false;
    if (openLog(log)) {
        platform::AtomicFileWriter copy(target);
        QByteArray piece(kCopyPiece, Qt::Uninitialized);
        saved = copy.open();
        qint64 read = 0;
        while (saved && (read = log.read(piece.data(), piece.size())) > 0)
            saved = copy.write(piece.constData(), read);
        saved = saved && read == 0 && copy.commit();
    }
    if (!saved)
        ShowMessageBox(QMessageBox::Critical, this, title(), tr("Fail to save the event logs!"));
}

void EventLogPage::slotClearEvent()
{
    const QMessageBox::StandardButton answer = ShowMessageBox(
        QMessageBox::Information, this, title(),
        tr("Pressing <Clear> button will result in all previous event logs being deleted permanently.\n"
           "Do you want to continue it?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    if (m_pEventTable->rows()->rowCount() == 0) {
        ShowMessageBox(QMessageBox::Warning, this, title(), tr("No event logs!"));
        return;
    }
    m_pEventTable->removeAllRows();
    QFile log(logPath());
    const bool deleted = !log.exists() || log.remove();
    m_pSaveButton->setEnabled(false);
    m_pClearButton->setEnabled(false);
    // The rows are gone from the table; the user learns that the file, and
    // with it the events, will be read again at the next start.
    if (!deleted) {
        ShowMessageBox(QMessageBox::Warning, this, title(),
                       tr("The event log file could not be deleted (%1).\n"
                          "Its events will be shown again at the next start.")
                           .arg(log.errorString()));
    }
}
