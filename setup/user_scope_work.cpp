/*
 * Serves one request in the child process: it reads the request, sets the engine flags before any
 * engine function runs, collects messages through a sink during the work, and sends them back with
 * the reply.
 */
#include "setup/user_scope_work.h"

#include <optional>

#include <QByteArray>

#include "setup/engine_flags.h"
#include "setup/registered_installation.h"
#include "setup/removal_script.h"
#include "setup/setup_engine.h"
#include "setup/setup_message.h"
#include "setup/user_scope.h"

namespace {

constexpr int kWorkFailed = 1;

}  // namespace

int ServeUserScopeWork()
{
    const std::optional<UserScopeRequest> request = ReadUserScopeRequest();
    if (!request)
        return kWorkFailed;
    SetEngineFlags(request->wow64, request->nt6);

    ShownMessages messages;
    // The sink refers to the local messages, so it must be removed before this function returns.
    SetSetupMessageSink([&messages](const QString& caption, const QString& text) {
        messages.emplace_back(caption, text);
    });
    QByteArray reply;
    int status = kWorkFailed;
    // A number outside the enum matches no case and keeps kWorkFailed; an answer is still written.
    switch (UserScopeWork(request->work)) {
    case UserScopeWork::LookUp:
        reply = RegistrationHere(request->info);
        status = 0;
        break;
    case UserScopeWork::Remove:
        status = UninstallProductHere(request->info) ? 0 : kWorkFailed;
        break;
    case UserScopeWork::WriteRemovalScript:
        status = WriteRemovalBatchHere(request->info, request->pid) ? 0 : kWorkFailed;
        break;
    }
    SetSetupMessageSink(nullptr);
    // Work that succeeded still counts as failed when its answer cannot be delivered.
    return AnswerUserScopeRequest(messages, reply) ? status : kWorkFailed;
}
