/*
 * Runs the wizard's single window, from building the skinned controls to handing back the outcome
 * of the work. The start button creates one worker thread, which runs the installation or removal
 * and touches the dialog only by posting a start and an end event to it. The event handler passes
 * both to OnSetupProgress on the dialog's own thread, where the controls, the timer and m_result
 * change, so those fields need no lock. Until the end event is handled the dialog refuses to
 * close; afterwards every way out passes through done(), which joins the thread first.
 */
#include "setup/setup_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QThread>

#include "setup/setup_engine.h"
#include "setup/setup_message.h"

namespace {

// A function-local static is made at first use, and the reference lets SetSetupWork replace it.
// The worker thread reads it without a lock, so it has to be set before the work starts.
SetupWork& Work()
{
    static SetupWork work;
    return work;
}

bool RunWork(const QString& sourceFolder, const SETUP_INFO& info, int removal)
{
    // An empty std::function tests false, which is how clearing the work brings the engine back.
    if (Work())
        return Work()(sourceFolder, info, removal);
    return removal ? UninstallProduct(info) : InstallProduct(sourceFolder, info);
}

// The window's look when bitmap 130 is missing: the skin's plain body
// colour in the bitmap's size, so every control keeps its place.
constexpr QSize kBackgroundSize(584, 411);
// Has to differ from kTransparent, because ShapeWindow masks the window by that colour on this
// image too.
const QColor kPlainBackground(0x22, 0x33, 0x47);

constexpr COLORREF kTitleColor = RGB(85, 0, 0);
constexpr COLORREF kTextColor = RGB(255, 255, 255);

}  // namespace

void SetSetupWork(SetupWork work)
{
    Work() = std::move(work);
}

// Everything is initialised here, before the caller can hand over a record with UseSettings, so
// nothing called from this constructor may count on m_settings.
CSetupDlg::CSetupDlg(const QString& sourceFolder, int removalMode, const SetupLanguage* language, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      m_strSourceFolder(sourceFolder),
      m_nRemoveMode(removalMode ? 1 : 0),
      m_language(language)
{
    // The dialog's own font, in which the buttons write their captions.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    setFont(font);

    // Qt's default tab order and stacking follow the order of construction, so moving these lines
    // changes more than the order of deletion.
    m_btnLaunch = new CBmpBtnCtrl(this, CBmpBtnCtrl::BS_AUTOCHECKBOX | CBmpBtnCtrl::WS_TABSTOP);
    m_btnClose = new CBmpBtnCtrl(this);
    m_lblTitle = new CLabelCtrl(this, CLabelCtrl::SS_LEFT, IDC_TITLE);
    m_progress = new QProgressBar(this);
    m_lblDetail = new CLabelCtrl(this, CLabelCtrl::SS_LEFT, IDC_DETAIL);
    m_btnOK = new CBmpBtnCtrl(this);
    m_btnCancel = new CBmpBtnCtrl(this);
    m_lblMessage = new CLabelCtrl(this, CLabelCtrl::SS_LEFT, IDC_MESSAGE);
    m_btnStart = new CBmpBtnCtrl(this, CBmpBtnCtrl::BS_DEFPUSHBUTTON);
    m_progress->setTextVisible(false);
    m_hIcon = QIcon(QStringLiteral(":/setup/128.png"));

    connect(m_btnStart, &QAbstractButton::clicked, this, &CSetupDlg::OnStart);
    connect(m_btnClose, &QAbstractButton::clicked, this, &CSetupDlg::OnCloseButton);
    connect(m_btnOK, &QAbstractButton::clicked, this, &CSetupDlg::OnOK);
    // reject() calls the virtual done(), so Cancel meets the same check for a running worker as
    // the other ways out.
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);

    OnInitDialog();
}

// The thread is joined before anything is deleted, as its code still uses this object to post
// events. A deleted child leaves its parent's list, so QWidget's destructor does not delete the
// controls a second time.
CSetupDlg::~CSetupDlg()
{
    WaitForWorker();
    // The controls go in the reverse order of their making.
    for (QWidget* control : std::initializer_list<QWidget*>{m_btnStart, m_lblMessage, m_btnCancel, m_btnOK,
                                                            m_lblDetail, m_progress, m_lblTitle, m_btnClose,
                                                            m_btnLaunch})
        delete control;
}

// Hidden controls are returned as well; the dialog keeps ownership, and an unknown id gives null.
QWidget* CSetupDlg::GetDlgItem(int id) const
{
    switch (id) {
    case IDOK: return m_btnOK;
    case IDCANCEL: return m_btnCancel;
    case IDC_START: return m_btnStart;
    case IDC_MESSAGE: return m_lblMessage;
    case IDC_DETAIL: return m_lblDetail;
    case IDC_PROGRESS: return m_progress;
    case IDC_CLOSE: return m_btnClose;
    case IDC_TITLE: return m_lblTitle;
    case IDC_LAUNCH: return m_btnLaunch;
    default: return nullptr;
    }
}

// Qt's Rejected is 0 while IDCANCEL is 2, so the result is mapped instead of passed through.
int CSetupDlg::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CSetupDlg::IsWorking() const
{
    // m_worker stays set after the thread's function has returned, so it is m_result, set by the
    // end event, that marks the work as over.
    return m_worker && m_result == WorkResult::NotRun;
}

// The order matters: ShapeWindow takes the window's size from the background bitmap, and
// ArrangeControls needs both that width and the launch box's text to measure.
void CSetupDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    LoadSkinBitmaps();
    InitTexts();
    ShapeWindow();
    ArrangeControls();
}

void CSetupDlg::LoadSkinBitmaps()
{
    if (!m_bmpBackground.LoadBitmap(130)) {
        ShowSetupMessage(QCoreApplication::applicationName(), SetupEngine::tr("Error loading bitmap"));
        QImage plain(kBackgroundSize, QImage::Format_RGB32);
        plain.fill(kPlainBackground);
        m_bmpBackground.Attach(plain);
    }
    m_btnClose->SetBitmaps(134, 134, 135, 0, 136, 0);
    for (CBmpBtnCtrl* button : {m_btnStart, m_btnOK, m_btnCancel})
        button->SetBitmaps(131, 132, 133, 0, 0, 0);
    m_btnLaunch->SetBitmaps(142, 142, 142, 143, 0, 0);
}

QString CSetupDlg::Text(int id) const
{
    return m_language ? m_language->LoadString(id) : QString();
}

void CSetupDlg::SetLabel(CLabelCtrl& label, const QString& text, int points, COLORREF color)
{
    label.SetCaption(text)
        .SetForeColor(color)
        .SetFace(QStringLiteral("Arial"), 0)
        .SetPointSize(points)
        .SetBold(true)
        .SetTransparentBack(true);
}

void CSetupDlg::InitTexts()
{
    // The caption is the product name and the wizard's name, never from the
    // language file; an empty product name leaves it empty.
    SETUP_INFO info;
    // Read here separately, since UseSettings can only follow construction; the caption thus comes
    // from the source folder even when the work acts on another record.
    ReadSetupIni(m_strSourceFolder, info);
    m_strCaption = info.appName;
    if (!m_strCaption.isEmpty())
        m_strCaption += m_nRemoveMode ? QStringLiteral(" - Uninstallation Wizard")
                                      : QStringLiteral(" - Installation Wizard");
    SetLabel(*m_lblTitle, m_strCaption, 11, kTitleColor);
    setWindowTitle(m_strCaption);

    QString start, message, detail;
    if (m_nRemoveMode) {
        start = Text(10);
        message = Text(11);
        detail = Text(12);
    } else {
        start = Text(1);
        message = Text(5);
        detail = Text(4);
        // Only a finished installation shows this box, so a removal gives it no text.
        m_btnLaunch->setText(Text(20));
    }
    m_btnStart->setText(start);
    m_btnOK->setText(Text(3));
    m_btnCancel->setText(Text(2));
    SetLabel(*m_lblMessage, message, 10, kTextColor);
    SetLabel(*m_lblDetail, detail, 9, kTextColor);
}

void CSetupDlg::ShapeWindow()
{
    const QSize size = m_bmpBackground.GetSize();
    setMask(m_bmpBackground.BuildRegion(kTransparent));
    setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Adding the screen's origin keeps this right when the primary screen does not start at
        // 0,0. A 584 by 411 window on a 1920 by 1080 screen at the origin lands at 960 - 292 = 668
        // and 540 - 205 = 335.
        move(area.x() + area.width() / 2 - size.width() / 2, area.y() + area.height() / 2 - size.height() / 2);
    }
    raise();
}

void CSetupDlg::ArrangeControls()
{
    const int W = width();
    // The title is 18 pixels high, not 15: the descenders of its 11-point
    // letters need the room.
    m_lblTitle->setGeometry(14, 7, W - 60, kTitleHeight);
    m_lblMessage->setGeometry(35, 55, W - 70, 35);
    m_lblDetail->setGeometry(200, 170, W - 230, 60);
    m_btnClose->FitToBitmap(W - 32, 11);
    m_btnStart->FitToBitmap(W - 272, 380);
    // Finish lies exactly over the start button; only one of the two is shown at a time.
    m_btnOK->FitToBitmap(W - 272, 380);
    m_btnOK->hide();
    m_btnCancel->FitToBitmap(W - 133, 380);
    // The box keeps room for its text beside the check mark.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_btnLaunch);
    m_btnLaunch->resize(indicator + QFontMetrics(font()).horizontalAdvance(m_btnLaunch->text()) + 8,
                        m_btnLaunch->height());
    m_btnLaunch->FitToBitmap(200, 235);
    m_btnLaunch->hide();
    // Shares its row with the launch box, so the end of an installation hides the bar before
    // showing the box.
    m_progress->setGeometry(205, 235, W - 245, 30);
    m_progress->hide();
    m_btnStart->setFocus();
}

void CSetupDlg::OnStart()
{
    StartWorker(m_nRemoveMode);
}

void CSetupDlg::StartWorker(int removal)
{
    // The pointer is cleared only by WaitForWorker, so even a finished worker blocks a second
    // start until the dialog ends.
    if (m_worker)
        return;  // one worker at a time
    // The worker's own copy of what it needs.
    const QString sourceFolder = m_strSourceFolder;
    // The lambda captures these copies by value, so the thread never reads the dialog's own
    // fields.
    const std::optional<SETUP_INFO> settings = m_settings;
    // The caller owns a thread made by QThread::create; WaitForWorker deletes it.
    m_worker = QThread::create(
        [this, sourceFolder, settings, removal] { SetupWorker(sourceFolder, settings, removal); });
    m_worker->start();
}

// Runs on the worker thread, so it must not touch a widget or a field of the dialog; it reports by
// events alone.
void CSetupDlg::SetupWorker(const QString& sourceFolder, const std::optional<SETUP_INFO>& settings, int removal)
{
    SETUP_INFO info;
    if (settings)
        info = *settings;
    else
        ReadSetupIniFor(removal, sourceFolder, info);
    // postEvent may be called from any thread and takes ownership of the event. Events of equal
    // priority arrive in the order posted, so the start is handled before the end.
    QCoreApplication::postEvent(this, new SetupProgressEvent(removal ? kRemoveStart : kInstallStart, 0));
    const bool ok = RunWork(sourceFolder, info, removal);
    // A removal that fails, for example, posts phase 6 with lParam 1.
    const int end = removal ? (ok ? kRemoveEnd : kRemoveFailed) : (ok ? kInstallEnd : kInstallFailed);
    QCoreApplication::postEvent(this, new SetupProgressEvent(end, 1));
}

void CSetupDlg::OnCloseButton()
{
    // As the system menu's Close: the Cancel command.
    reject();
}

void CSetupDlg::OnSetupProgress(int wParam, int lParam)
{
    if (lParam == 0 && (wParam == kInstallStart || wParam == kRemoveStart)) {
        const bool removal = wParam == kRemoveStart;
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->show();
        // Cancel and Close would have no effect now, as done() refuses while the worker runs, so
        // they are greyed too.
        m_btnStart->setEnabled(false);
        m_btnCancel->setEnabled(false);
        m_btnClose->setEnabled(false);
        m_lblMessage->SetCaption(Text(removal ? 17 : 16));
        m_lblDetail->SetCaption(Text(removal ? 13 : 6));
        m_timer.start(kProgressPeriodMs, this);
        return;
    }
    // The end phases are 2, 3, 5 and 6. The range 2 to 6 also admits 4, the start of a removal,
    // which is therefore excluded by name.
    if (lParam != 1 || wParam < kInstallEnd || wParam > kRemoveFailed || wParam == kRemoveStart)
        return;

    m_timer.stop();
    m_progress->setValue(100);
    switch (wParam) {
    case kInstallEnd:
        m_bInstallFinished = 1;
        m_progress->hide();
        m_btnLaunch->show();
        // Ticked beforehand, so pressing Finish without touching the box asks for the manager to
        // be started.
        m_btnLaunch->SetChecked(1);
        m_lblMessage->SetCaption(Text(7));
        break;
    case kInstallFailed:
        // Nothing was installed to start: no launch box, and no full bar
        // that would look like success.
        m_progress->hide();
        m_lblMessage->SetCaption(Text(9));
        break;
    // Unlike the other ends, this one leaves the full bar on show.
    case kRemoveEnd:
        m_lblMessage->SetCaption(Text(15));
        break;
    case kRemoveFailed:
        m_progress->hide();
        m_lblMessage->SetCaption(Text(14));
        break;
    }
    m_lblDetail->SetCaption(Text(8));
    m_btnStart->hide();
    m_btnCancel->setEnabled(false);
    // Closing here instead of pressing Finish gives IDCANCEL and leaves the launch flag 0, but
    // Result() still tells how the work ended.
    m_btnClose->setEnabled(true);
    m_btnOK->show();
    // Finish takes the start button's place, also as the one Enter presses.
    m_btnOK->setFocus();
    // From here IsWorking() is false and done() lets the dialog end.
    m_result = (wParam == kInstallEnd || wParam == kRemoveEnd) ? WorkResult::Succeeded : WorkResult::Failed;
}

void CSetupDlg::OnTimer(int id)
{
    // The bar shows time, not work done: from 0 it takes 19 ticks of 200 ms, about 3.8 seconds, to
    // reach 95, then stands there until the end event sets 100.
    if (id == kProgressTimer && m_progress->value() < 95)
        m_progress->setValue(m_progress->value() + 5);
}

void CSetupDlg::OnOK()
{
    // Set only by a successful installation, so a removal or a failure keeps the launch flag 0.
    if (m_bInstallFinished)
        m_nLaunch = m_btnLaunch->GetChecked() != 0 ? 1 : 0;
    accept();
}

void CSetupDlg::done(int result)
{
    // Escape, the window's closing and a stray command cannot end the
    // dialog while its worker runs; it ends only after the worker has.
    if (IsWorking())
        return;
    // The end event is posted as the thread's last step, so the thread may still be returning when
    // the user closes the dialog.
    WaitForWorker();
    QDialog::done(result);
}

// Blocks the calling thread until the worker returns. Waiting comes before deleting because
// destroying a running QThread aborts the program, and the null pointer lets the destructor call
// this again after done().
void CSetupDlg::WaitForWorker()
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

bool CSetupDlg::event(QEvent* e)
{
    // The type check is what makes the cast below valid; the base class dispatches all other
    // events to their handlers.
    if (e->type() == SetupProgressEvent::kType) {
        const auto* progress = static_cast<SetupProgressEvent*>(e);
        OnSetupProgress(progress->wParam(), progress->lParam());
        return true;
    }
    return QDialog::event(e);
}

void CSetupDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_bmpBackground.Draw(painter, 0, 0);
}

// The user drags the window by any point of its background.
void CSetupDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_bDragging = true;
    // Global coordinates are used because local ones would shift as the window moves. Pressed at
    // (700, 400) with the window at (668, 335), the offset is (32, 65); a pointer at (710, 420)
    // then puts the window at (678, 355).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CSetupDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void CSetupDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

void CSetupDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the default button: the start button, and once it has
    // gone, Finish.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (CBmpBtnCtrl* button : {m_btnStart, m_btnOK}) {
            if (button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
        // With neither button available, as during the work, Enter is swallowed here so that
        // QDialog cannot press some other button for it.
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSetupDlg::timerEvent(QTimerEvent* event)
{
    // Qt assigns the running timer its own id, so it is translated to kProgressTimer, the number
    // OnTimer knows.
    if (event->timerId() == m_timer.timerId())
        OnTimer(kProgressTimer);
    else
        QDialog::timerEvent(event);
}

void CSetupDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while the worker runs.
    if (IsWorking()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
