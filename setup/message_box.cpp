#include "setup/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include "setup/setup_message.h"

namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

void ShowOnThisThread(const QString& caption, const QString& text)
{
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

void ShowSetupMessageBox(const QString& caption, const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        ShowOnThisThread(caption, text);
        return;
    }
    // A window belongs to the GUI thread; the worker waits until the box has
    // been closed, as the step that shows it waits for the user.
    QMetaObject::invokeMethod(
        app, [&caption, &text] { ShowOnThisThread(caption, text); }, Qt::BlockingQueuedConnection);
}

void InstallMessageBoxSink()
{
    SetSetupMessageSink(ShowSetupMessageBox);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}
