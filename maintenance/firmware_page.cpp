/*
 * Shows one controller's firmware details, checks a chosen image file and drives the two update
 * threads until their result is in. copyFirmwareInfo takes a copy of the controller's record; the
 * table, the controls and the header check read that copy, so it is renewed before they are. An
 * update goes from slotUpdate through checkImageHeader to FirmwareThread, which answers through
 * slotUpdateFinish, while FirmwareUpdateProgressThread feeds slotUpdateProgress. slotUpdate sets
 * both m_bRunning and the firmware-updating flag in g_api, and slotUpdateFinish or the destructor
 * clears them again.
 */
#include "maintenance/firmware_page.h"

#include <cstring>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "controller/firmware.h"
#include "controller/kvraid_api.h"
#include "maintenance/page_look.h"
#include "shell/file_dialog.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "shell/selection.h"
#include "texts/shared_texts.h"

namespace {

// The image header the page checks before a flash; bytes 96 to 127 name the
// product.
constexpr int kHeaderBytes = 512;
// Length passed for both the product name and the manufacturer fields of the controller record.
constexpr int kNameBytes = 32;

// One result code with its untranslated text; extraLines adds the request to update again and the
// warning not to restart.
struct ResultRow {
    int code;
    const char* text;
    bool extraLines;
};

// resultText searches this by code, so the order of rows is free but each code may appear only
// once to have an effect. The two file errors carry no extra lines: FirmwareThread reports them
// before it calls the flash, so the controller still has its old firmware.
const ResultRow kResults[] = {
    {0, QT_TRANSLATE_NOOP("FirmwarePage",
                          "Update the firmware successfully! Please shutdown the system and then restart it to take "
                          "effect!"),
     false},
    {kFirmwareReadFailed, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to read the firmware file!"), false},
    {kFirmwareOpenFailed, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to open the firmware file!"), false},
    {-2, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect vendor id! Fail to update the firmware!"), true},
    {-1, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect chip id! Fail to update the firmware!"), true},
    {1, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect header id! Fail to update the firmware!"), true},
    {2, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect product id! Fail to update the firmware!"), true},
    {3, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect chip version! Fail to update the firmware!"), true},
    {4, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect binary format! Fail to update the firmware!"), true},
    {5, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect product name! Fail to update the firmware!"), true},
    {6, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect manufacturer name! Fail to update the firmware!"), true},
    {7, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect file checksum! Fail to update the firmware!"), true},
    {8, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect interface! Fail to update the firmware!"), true},
    {9, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect commands! Fail to update the firmware!"), true},
    {10, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to erase the flash!"), true},
    {11, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to read the flash!"), true},
    {12, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to write the flash!"), true},
    {13, QT_TRANSLATE_NOOP("FirmwarePage", "Incorrect RAID IC type! Fail to update the flash!"), true},
    {14, QT_TRANSLATE_NOOP("FirmwarePage", "Fail to verify the flash!"), true},
};

// Used for a code that has no row in kResults.
const char* const kUnknownResult = QT_TRANSLATE_NOOP("FirmwarePage", "Unknown error! Fail to update the firmware!");

// QT_TRANSLATE_NOOP only marks a literal for the translation tools; the lookup happens here, at
// run time. The context must stay "FirmwarePage", the one the literals are marked with, or the
// English text comes back.
QString Translated(const char* source)
{
    return QCoreApplication::translate("FirmwarePage", source);
}

// A failure the user must not restart after: the text and the two lines.
QString WithExtraLines(const char* source)
{
    // One arg call with three strings fills the places in a single pass, so a percent sign in a
    // translation is not taken for another place marker.
    return QStringLiteral("%1\n%2\n%3")
        .arg(Translated(source), Translated(QT_TRANSLATE_NOOP("FirmwarePage", "Please update the firmware again!")),
             Translated(QT_TRANSLATE_NOOP(
                 "FirmwarePage", "Please don't restart the system unless you update the firmware successfully!")));
}

// Enabled is the only flag, so a cell can be neither selected nor edited. The caller hands the
// item to the table through setItem, which takes ownership.
QTableWidgetItem* TableItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFont(PageLabelFont());
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// The record is copied first because the table and the controls are filled from it at the end,
// once their widgets exist. Without a controller the page still builds, with an empty table and
// locked controls.
FirmwarePage::FirmwarePage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_backgroundPixmap(pageBackground),
      m_nController(controller < kMaxControllers ? controller : 0)
{
    ApplyPageBackground(this, m_backgroundPixmap);
    copyFirmwareInfo();

    // Widths follow the background: at 609 pixels the banner and the table are 549 wide and end at
    // 569, where the two buttons at W - 140 end as well.
    const int W = PageSize(m_backgroundPixmap).width();
    m_titleLabel = MakePageTitle(this, SharedText(g_szCommonText[TEXT_FIRMWARE_INFO]));
    m_controllerLabel = MakeBanner(this, 20, W - 60);

    m_infoTable = new QTableWidget(this);
    m_infoTable->setColumnCount(3);
    m_infoTable->setColumnWidth(0, 30);
    m_infoTable->setColumnWidth(1, 160);
    m_infoTable->setColumnWidth(2, 200);
    m_infoTable->setShowGrid(false);
    m_infoTable->horizontalHeader()->hide();
    m_infoTable->verticalHeader()->hide();
    m_infoTable->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
    m_infoTable->setGeometry(20, 71, W - 60, 125);
    m_infoTable->show();

    m_selectFirmwareLabel = MakeCaption(this, tr("Select Firmware:"), 25, 210, 150, 30);
    m_firmwareFileEdit = MakeFramedEdit(this, 177, 214, 278, 25);
    m_browseButton = MakeRoundButton(this, tr("&Browse"), W - 140, 214, 100, 25);
    connect(m_browseButton, &QPushButton::clicked, this, &FirmwarePage::slotBrowse);
    m_updateButton = MakeRoundButton(this, tr("&Update"), W - 140, 250, 100, 25);
    connect(m_updateButton, &QPushButton::clicked, this, &FirmwarePage::slotUpdate);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(true);
    m_progressBar->setStyleSheet(QLatin1String(kProgressBarStyle));
    m_progressBar->setGeometry(25, 300, W - 70, 30);
    m_progressBar->hide();

    updateFirmwareInfo();
    setBannerText(g_api.HasController());
    setUpdateControlsEnabled(updatePossible());

    // Both signals are emitted inside run(), on the worker's thread. The default connection type
    // therefore queues them to the page's thread, where the slots may touch widgets.
    connect(&m_progressThread, &FirmwareUpdateProgressThread::StatusChanged, this,
            &FirmwarePage::slotUpdateProgress);
    connect(&m_firmwareThread, &FirmwareThread::UpdateFinish, this, &FirmwarePage::slotUpdateFinish);
}

FirmwarePage::~FirmwarePage()
{
    // The poller would otherwise go on until the progress reaches 100; the request ends its pause
    // early.
    m_progressThread.requestStop();
    m_progressThread.wait();
    // A flash cut short leaves the controller without firmware: quitting
    // waits until the image is whole. Its result is not shown any more.
    m_firmwareThread.wait();
    // A result still queued for this page is dropped with it, so slotUpdateFinish cannot clear the
    // flag any more. It is cleared here, and only if this page set it.
    if (m_bRunning)
        g_api.SetFirmwareUpdating(false);
}

void FirmwarePage::copyFirmwareInfo()
{
    m_firmwareInfo = g_api.CopyController(m_nController).systemInfo;
}

// A flash count of 0 means there is nothing to write to, so the update stays locked.
bool FirmwarePage::updatePossible() const
{
    return g_api.HasController() && m_firmwareInfo.nFlashNumber != 0;
}

// The three controls are locked together, so the path cannot be changed in the edit while an
// update runs.
void FirmwarePage::setUpdateControlsEnabled(bool enabled)
{
    m_browseButton->setEnabled(enabled);
    m_updateButton->setEnabled(enabled);
    m_firmwareFileEdit->setEnabled(enabled);
}

// Controllers count from 0 inside and from 1 on screen: index 0 reads as controller 1.
void FirmwarePage::setBannerText(bool controllerPresent)
{
    if (controllerPresent)
        m_controllerLabel->setText(QStringLiteral("%1 %2: %3")
                                       .arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                            QString::number(m_nController + 1),
                                            SharedText(g_szCommonText[TEXT_FIRMWARE_INFO])));
    else
        m_controllerLabel->setText(tr("No Firmware Information"));
    m_controllerLabel->setFont(PageLabelFont());
    m_controllerLabel->repaint();
}

void FirmwarePage::updateFirmwareInfo()
{
    m_infoTable->clearContents();
    // Rows go from the last to the first, so a removal never shifts the index of a row still to be
    // removed.
    for (int row = m_infoTable->rowCount() - 1; row >= 0; --row)
        m_infoTable->removeRow(row);
    if (!g_api.HasController())
        return;

    QString productName;
    QString manufacturer;
    g_api.CharsToStringAny(m_firmwareInfo.szProductName, productName, kNameBytes);
    g_api.CharsToStringAny(m_firmwareInfo.szManufacturer, manufacturer, kNameBytes);
    // The version is read as hex digits: 0x1234 with suffix 0x0105 gives "V1.234 [1/5]". Bits
    // above the lowest 16 of either value are not shown.
    const unsigned version = m_firmwareInfo.nFirmwareVersion;
    const unsigned suffix = m_firmwareInfo.nVersionSuffix;
    const QString versionText = QString::asprintf("V%x.%x%x [%x/%x]", (version >> 12) & 0xF, (version >> 8) & 0xF,
                                                  version & 0xFF, (suffix >> 8) & 0xFF, suffix & 0xFF);
    const QString rows[4][2] = {
        {tr("Product Name"), productName},
        {tr("Firmware Version"), versionText},
        {tr("Manufacturer"), manufacturer},
        {tr("Flash Number"), QString::number(m_firmwareInfo.nFlashNumber)},
    };
    // insertRow has to come before setItem, as the table was emptied above and an item for a row
    // that does not exist is not taken.
    for (int row = 0; row < 4; ++row) {
        m_infoTable->insertRow(row);
        QTableWidgetItem* number = TableItem(QStringLiteral("%1.").arg(row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        m_infoTable->setItem(row, 0, number);
        m_infoTable->setItem(row, 1, TableItem(rows[row][0]));
        QTableWidgetItem* value = TableItem(rows[row][1]);
        value->setForeground(Qt::blue);
        m_infoTable->setItem(row, 2, value);
    }
}

// Renews the copy, then the table, the controls and the banner. With no controller left the
// controls are locked even during an update.
void FirmwarePage::slotRefreshGUIData()
{
    copyFirmwareInfo();
    updateFirmwareInfo();
    if (g_api.HasController()) {
        // A refresh during an update leaves its controls alone.
        if (!g_api.IsFirmwareUpdating())
            setUpdateControlsEnabled(m_firmwareInfo.nFlashNumber != 0);
        setBannerText(true);
    } else {
        setUpdateControlsEnabled(false);
        setBannerText(false);
    }
}

void FirmwarePage::slotBrowse()
{
    const QString path =
        ShowFileDialog(FileDialogKind::Open, this, tr("Select firmware file"), g_api.GetAppFolder(),
                       QStringLiteral("%1 (*.bin)").arg(tr("binary file")));
    // An empty path, as after a cancelled dialog, keeps the file chosen before.
    if (!path.isEmpty())
        m_firmwareFileEdit->setText(path);
}

// Ignores a selection without a controller and one that names the controller already shown. During
// an update the page may move to another controller: the workers got their own copy of the index
// at the start, so the flash stays with its target.
void FirmwarePage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> selected = ControllerFromSelection(currentItem);
    if (!selected || *selected == m_nController)
        return;
    m_nController = static_cast<uint8_t>(*selected);
    setBannerText(true);
    copyFirmwareInfo();
    updateFirmwareInfo();
    if (!g_api.IsFirmwareUpdating())
        setUpdateControlsEnabled(m_firmwareInfo.nFlashNumber != 0);
}

// A first check on the page's thread, before anything is locked or started. Only the header is
// read here; FirmwareThread later opens the file again and loads it whole.
bool FirmwarePage::checkImageHeader(const QString& path)
{
    const QString title = tr("Firmware Update");
    QFile file(path);
    // A pipe or device would block the read; only a regular file is an image.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMessageBox(QMessageBox::Critical, this, title, tr("Fail to open the firmware file!"));
        return false;
    }
    uint8_t header[kHeaderBytes];
    std::memset(header, 0, sizeof header);
    qint64 got = 0;
    // One read may return less than asked, so the loop goes on until the header is full, the file
    // ends (0) or the read fails (below 0). A file of 300 bytes gives 300, then 0, and leaves got
    // at 300, which is turned down below.
    while (got < kHeaderBytes) {
        const qint64 n = file.read(reinterpret_cast<char*>(header) + got, kHeaderBytes - got);
        if (n < 0) {
            ShowMessageBox(QMessageBox::Critical, this, title, tr("Fail to open the firmware file!"));
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    file.close();
    // A file without a whole header is no image; it never reaches the flash.
    if (got < kHeaderBytes) {
        ShowMessageBox(QMessageBox::Warning, this, title,
                       WithExtraLines("Incorrect binary format! Fail to update the firmware!"));
        return false;
    }
    // A result of 0 stands for a mismatch with the controller's record. It does not end the update
    // by itself: the user may go on, but No is the default and anything except Yes stops.
    if (kvc::IsSameFirmwareVersion(m_firmwareInfo, header, kHeaderBytes) == 0) {
        const QMessageBox::StandardButton answer = ShowMessageBox(
            QMessageBox::Warning, this, title,
            tr("The product name in the specified firmware binary file is mismatched with the controller "
               "firmware.\nDo you want to continue it?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    return true;
}

void FirmwarePage::slotUpdate()
{
    const QString title = tr("Firmware Update");
    // The g_api flag also covers an update that this page did not start; m_bRunning covers the
    // page's own run until its result box has been closed.
    if (g_api.IsFirmwareUpdating() || m_bRunning) {
        ShowMessageBox(QMessageBox::Warning, this, title,
                       tr("The previous firmware update has not finished yet.\nPlease do it again when the previous "
                          "firmware update has finished."));
        return;
    }
    const QString path = m_firmwareFileEdit->text();
    if (path.isEmpty()) {
        ShowMessageBox(QMessageBox::Warning, this, title,
                       tr("No firmware file is selected. Please select a firmware file for update."));
        return;
    }
    if (!checkImageHeader(path))
        return;

    // The flag and the locks are set before the threads start, so a result cannot arrive while the
    // page still looks idle.
    g_api.SetFirmwareUpdating(true);
    m_bRunning = true;
    m_progressBar->setValue(0);
    m_progressBar->show();
    setUpdateControlsEnabled(false);
    emit FirmwareUpdateSignal(true);

    // Both ended with the previous run's result; a wait here costs nothing.
    m_firmwareThread.wait();
    m_progressThread.wait();
    // run() reads these members without a lock, so they may be set only while the thread is idle.
    // start() on a thread that is still running would do nothing, and the update would never
    // report.
    m_firmwareThread.setFirmwareUpdateData(path, m_nController, m_firmwareInfo.nFlashNumber);
    m_firmwareThread.start();
    // Clears the stop request that the previous slotUpdateFinish left behind; with it still set,
    // run() would return at once and the bar would stay at 0.
    m_progressThread.setProgressData(m_nController);
    m_progressThread.start();
}

// Values outside 0 to 100 leave the bar where it is.
void FirmwarePage::slotUpdateProgress(int percentage)
{
    if (percentage >= 0 && percentage <= 100)
        m_progressBar->setValue(percentage);
}

// Code 12 gives "Fail to write the flash!" followed by the two extra lines, while a code without a
// row, such as 99, gives the unknown-error text alone. success may be null; when given it is set
// for every code, and only 0 makes it true.
QString FirmwarePage::resultText(int bResult, bool* success)
{
    if (success)
        *success = bResult == 0;
    for (const ResultRow& row : kResults) {
        if (row.code == bResult)
            return row.extraLines ? WithExtraLines(row.text) : Translated(row.text);
    }
    return Translated(kUnknownResult);
}

void FirmwarePage::slotUpdateFinish(int bResult)
{
    bool success = false;
    const QString text = resultText(bResult, &success);
    // Until the box is closed the run stays on: flag set, tabs locked.
    ShowMessageBox(success ? QMessageBox::Information : QMessageBox::Warning, this, tr("Firmware Update"), text);

    m_progressBar->hide();
    // After a failed flash the progress may never reach 100, so the poller has to be told to stop
    // before the wait, or the wait might not end.
    m_progressThread.requestStop();
    m_progressThread.wait();
    g_api.SetFirmwareUpdating(false);
    m_bRunning = false;
    // Asked anew, as the selection or the controller's presence may have changed during the run.
    setUpdateControlsEnabled(updatePossible());
    emit FirmwareUpdateSignal(false);
}
