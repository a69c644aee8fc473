#pragma once

#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/SuccessStatus.h"

namespace launcher
{

class ProgramLauncher;
class ProgramLauncherService;

//==============================================================================
/**
    The base of the calls a console sends to the service "launcher" of a machine. perform runs on
    the service's thread: it finds the program's launcher service, lets the call act on it
    (executeOnLauncher), and answers a SuccessStatus whose message, when there is one, starts with
    the computer name and ": "; errors, warnings and messages are also reported on the launcher.
    Abstract: it adds no variables.
*/
class LauncherServiceRemoteCall : public zek::RemoteCall
{
public:
    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;

    /** Does the call's work on the launcher of service; result starts as a success without message. */
    virtual void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) = 0;

    /** The error of a call that finds no launcher service in its program. */
    static constexpr const char* noServiceMessage = "could not find the launcher service on local application !";
};

/** The meta-class "LauncherServiceRemoteCall": abstract. */
class LauncherServiceRemoteCallClass : public zek::CppClassOf<LauncherServiceRemoteCall, LauncherServiceRemoteCallClass>
{
public:
    LauncherServiceRemoteCallClass();
};

} // namespace launcher
