/*
 * Runs every launcher call through one path: a single status object goes from the service lookup
 * to executeOnLauncher and back as the answer, so a failed lookup is answered like any other
 * error.
 */
#include "Launcher/LauncherServiceRemoteCall.h"

#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Zek/Application/Program.h"

namespace launcher
{

zek::Object* LauncherServiceRemoteCall::perform (zek::ExecutionContext& context, zek::MessageProcessor&)
{
    auto* result = new zek::SuccessStatus();
    const auto computerName = juce::SystemStats::getComputerName();

    ProgramLauncherService* service = nullptr;

    // Without a program, or with a service of another type under that name, service stays null and
    // the call ends in noServiceMessage.
    if (auto* program = zek::Program::getInstance())
        service = dynamic_cast<ProgramLauncherService*> (program->findService ("launcher"));

    // A service outside its run has no launcher to act on.
    if (service != nullptr && service->getProgramLauncher() != nullptr)
        executeOnLauncher (*service, *result);
    else
        result->setError (noServiceMessage);

    if (result->getMessage().isNotEmpty())
    {
        // The state is kept: an error "disk full" on PC1 stays an error, reading "PC1: disk full".
        const auto message = computerName + ": " + result->getMessage();
        result->set (result->getState(), message);
        zek::reportStatus (context, *result);
    }

    return result;
}

LauncherServiceRemoteCallClass::LauncherServiceRemoteCallClass()
    : CppClassOf ({ "RemoteCall", true, {}, {} })
{
}

} // namespace launcher
