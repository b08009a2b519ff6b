#include "shell/message_box.h"

#include <utility>

namespace {

MessageBoxAsker& asker()
{
    static MessageBoxAsker instance;
    return instance;
}

QMessageBox::StandardButton AskUser(const MessageBoxRequest& r)
{
    QMessageBox box(r.icon, r.title, r.text, r.buttons, r.parent);
    box.setDefaultButton(r.defaultButton);
    // A box without a parent must not end the program when it closes.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest r;
    r.icon = icon;
    r.parent = parent;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    // A copy, so that an asker may replace itself while it runs.
    MessageBoxAsker current = asker();
    return current ? current(r) : AskUser(r);
}

void SetMessageBoxAsker(MessageBoxAsker a)
{
    asker() = std::move(a);
}
