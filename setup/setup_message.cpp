/*
 * Sends each message to one process-wide sink, or to standard error while that sink is empty.
 */
#include "setup/setup_message.h"

#include <cstdio>

namespace {

SetupMessageSink& Sink()
{
    // Built on first call, so a sink can be set even during static initialization.
    static SetupMessageSink sink;
    return sink;
}

}  // namespace

void SetSetupMessageSink(SetupMessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowFailMessage(const QString& text)
{
    ShowSetupMessage(QStringLiteral("Fail"), text);
}

void ShowSetupMessage(const QString& caption, const QString& text)
{
    if (Sink()) {
        Sink()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    std::fflush(stderr);
}
