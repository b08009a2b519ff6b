#pragma once
// The installer's only window: a borderless, skinned wizard page that
// installs or removes. It shows the product name, a message and a detail
// text, a start button, Cancel, and once the work is done a Finish button and
// (after an installation) a box that asks whether to start the manager. The
// work runs on a worker thread that reports its start and end by posted
// events; meanwhile a progress bar creeps forward on a timer.

#include <functional>
#include <memory>
#include <optional>

#include <QBasicTimer>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QPoint>

#include "setup/bmp_btn_ctrl.h"
#include "setup/label_ctrl.h"
#include "setup/language_file.h"
#include "setup/setup_info.h"
#include "setup/skin_bmp.h"

class QProgressBar;
class QThread;

// WM_SETUP_PROGRESS: the worker's report, posted to the dialog. wParam is the
// phase, lParam 0 for a start and 1 for an end.
class SetupProgressEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 100);
    SetupProgressEvent(int wParam, int lParam) : QEvent(kType), m_wParam(wParam), m_lParam(lParam) {}
    int wParam() const { return m_wParam; }
    int lParam() const { return m_lParam; }

private:
    int m_wParam;
    int m_lParam;
};

// What the worker runs: the engine's installation (removal 0) or removal
// (removal 1) of the record read from the source folder; true when it
// succeeded. Tests put their own work in place; an empty one puts the
// engine back.
using SetupWork = std::function<bool(const QString& sourceFolder, const SETUP_INFO& info, int removal)>;
void SetSetupWork(SetupWork work);

class CSetupDlg : public QDialog {
    Q_OBJECT

public:
    enum : int {
        IDOK = 1,
        IDCANCEL = 2,
        IDC_START = 1000,
        IDC_MESSAGE = 1001,
        IDC_DETAIL = 1002,
        IDC_PROGRESS = 1003,
        IDC_CLOSE = 1004,
        IDC_TITLE = 1005,
        IDC_LAUNCH = 1008,
    };
    // The phases the worker reports. The ends of a failed installation and
    // removal (3 and 6) are this installer's own: the wizard says so.
    enum Phase : int {
        kInstallStart = 1,
        kInstallEnd = 2,
        kInstallFailed = 3,
        kRemoveStart = 4,
        kRemoveEnd = 5,
        kRemoveFailed = 6,
    };
    static constexpr int kProgressTimer = 100;
    static constexpr int kProgressPeriodMs = 200;
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);
    static constexpr int kTitleHeight = 18;

    // What the wizard's work came to.
    enum class WorkResult { NotRun, Succeeded, Failed };

    // language: the texts; none gives empty texts. The dialog is built and
    // initialised at once, ready to be shown.
    CSetupDlg(const QString& sourceFolder, int removalMode, const SetupLanguage* language,
              QWidget* parent = nullptr);
    ~CSetupDlg() override;

    // Runs the dialog modally: IDOK through Finish, IDCANCEL otherwise.
    int DoModal();

    // The record the work acts on, as start-up found it (a removal's
    // installation is the one registered); without, the worker reads the
    // source folder's setup.ini.
    void UseSettings(const SETUP_INFO& info) { m_settings = info; }

    // 1 when Finish ended an installation with the launch box ticked.
    int LaunchFlag() const { return m_nLaunch; }
    WorkResult Result() const { return m_result; }
    // From the start of the worker until its end message.
    bool IsWorking() const;
    QString Caption() const { return m_strCaption; }
    QWidget* GetDlgItem(int id) const;

    // Timer 100: the bar steps by 5 up to 95.
    void OnTimer(int id);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void done(int result) override;

private:
    void OnInitDialog();
    void LoadSkinBitmaps();
    void InitTexts();
    void ShapeWindow();
    void ArrangeControls();
    void OnStart();
    void StartWorker(int removal);
    // The worker thread's body: the engine's run between its start and end
    // messages, on the record given or read from the source folder.
    void SetupWorker(const QString& sourceFolder, const std::optional<SETUP_INFO>& settings, int removal);
    void OnCloseButton();
    void OnSetupProgress(int wParam, int lParam);
    void OnOK();
    void WaitForWorker();
    QString Text(int id) const;
    void SetLabel(CLabelCtrl& label, const QString& text, int points, COLORREF color);

    CSkinBmp m_bmpBackground;
    QString m_strSourceFolder;
    std::optional<SETUP_INFO> m_settings;
    QString m_strCaption;
    int m_nRemoveMode = 0;
    int m_bInstallFinished = 0;
    // The controls in the order they are made; children go in reverse.
    CBmpBtnCtrl* m_btnLaunch = nullptr;
    CBmpBtnCtrl* m_btnClose = nullptr;
    CLabelCtrl* m_lblTitle = nullptr;
    QProgressBar* m_progress = nullptr;
    CLabelCtrl* m_lblDetail = nullptr;
    CBmpBtnCtrl* m_btnOK = nullptr;
    CBmpBtnCtrl* m_btnCancel = nullptr;
    CLabelCtrl* m_lblMessage = nullptr;
    CBmpBtnCtrl* m_btnStart = nullptr;
    QIcon m_hIcon;

    const SetupLanguage* m_language = nullptr;
    int m_nLaunch = 0;
    WorkResult m_result = WorkResult::NotRun;
    QThread* m_worker = nullptr;
    QBasicTimer m_timer;
    bool m_bDragging = false;
    QPoint m_dragOffset;
};
