#pragma once
// The installer's failure messages. A message box belongs to the GUI, which
// installs a sink that shows one (caption "Fail", warning icon, OK button)
// and returns when the user has closed it; tests install one that records.
// Without a sink the text goes to standard error: the silent installation
// runs without a display.

#include <functional>

#include <QCoreApplication>
#include <QString>

// The context of the engine's texts: SetupEngine::tr("...").
class SetupEngine {
    Q_DECLARE_TR_FUNCTIONS(SetupEngine)
};

using SetupMessageSink = std::function<void(const QString& caption, const QString& text)>;

// Installs the sink; an empty one restores standard error.
void SetSetupMessageSink(SetupMessageSink sink);

// Shows a message and waits until it was seen.
void ShowSetupMessage(const QString& caption, const QString& text);

// Shows a failure with the caption "Fail" and waits until it was seen.
void ShowFailMessage(const QString& text);
