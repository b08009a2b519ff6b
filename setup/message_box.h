#pragma once
// The installer's message boxes: a warning box with an OK button and no
// owner window. The engine may show one from the wizard's worker; the box is
// then shown by the GUI thread while the worker waits for it to be closed.

#include <functional>

#include <QString>

// Shows the box from any thread and returns once the user has closed it.
void ShowSetupMessageBox(const QString& caption, const QString& text);

// Makes the engine's messages (setup_message.h) such boxes.
void InstallMessageBoxSink();

// What shows a box on the GUI thread; tests answer it. An empty hook puts
// the real box back. Returns the previous hook.
using MessageBoxHook = std::function<void(const QString& caption, const QString& text)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
