/*
 * Builds the menu of a version out of remote calls. The method fill finds the launcher that owns
 * the version, reads its processor and running flag once, and wraps each call in a command that is
 * enabled to suit that flag. Two helpers make the calls, one a bare call and the other a call that
 * also carries the version. The enabled states are those of the moment fill runs; nothing here
 * updates them later.
 */
#include "Launcher/UI/SoftwareVersionSelectorMenu.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/RemoteCallCommand.h"
#include "Launcher/UI/SoftwareVersionTableRow.h"

namespace launcher
{

namespace
{
    /** A new call of the compiled class Call, made through its meta-class (declared defaults);
        null when the class is not registered. */
    template <class Call, class CallClass>
    Call* makeSelectorMenuCall()
    {
        auto* cls = CallClass::getInstance();
        auto* created = cls != nullptr ? cls->createObject() : nullptr;
        auto* call = dynamic_cast<Call*> (created);

        // The caller receives only the cast pointer, so an object of another type has to be
        // destroyed here or it would be lost.
        if (call == nullptr && created != nullptr)
            created->destroy();

        return call;
    }

    /** The call with its version set to a copy of version. */
    template <class Call, class CallClass>
    Call* makeSelectorMenuVersionCall (const zek::SoftwareVersion& version)
    {
        auto* call = makeSelectorMenuCall<Call, CallClass>();

        // The version is copied into the call's own field, so the call does not refer back to the
        // version object of the row.
        if (call != nullptr)
            version.copyTo (call->version);

        return call;
    }
}

SoftwareVersionSelectorMenu::SoftwareVersionSelectorMenu() = default;
SoftwareVersionSelectorMenu::~SoftwareVersionSelectorMenu() = default;

void SoftwareVersionSelectorMenu::fill (flox::ObjectMenuBuilder& builder)
{
    auto* version = getTypedTarget();
    auto* launcher = version != nullptr ? SoftwareVersionTableRow::findOwningLauncher (*version) : nullptr;

    if (launcher == nullptr)
        return;

    auto* processor = launcher->getMessageProcessor();
    const bool running = launcher->applicationRunning.getValue();

    const auto add = [&] (zek::RemoteCall* call, const char* name, bool offered)
    {
        auto* command = new RemoteCallCommand (call, processor, name);
        // A command that is not offered is still added, only disabled, which keeps the entries in
        // the same order. With running true, only the kill entry is enabled; with false, the other
        // three are.
        command->enabled.setValue (offered);
        builder.addCommand (command);
    };

    add (makeSelectorMenuVersionCall<StartApplicationRemoteCall, StartApplicationRemoteCallClass> (*version), startEntry, ! running);
    add (makeSelectorMenuCall<StopApplicationRemoteCall, StopApplicationRemoteCallClass>(), killEntry, running);
    add (makeSelectorMenuVersionCall<UninstallVersionRemoteCall, UninstallVersionRemoteCallClass> (*version), uninstallEntry, ! running);
    add (makeSelectorMenuVersionCall<ClearApplicationConfigurationsRemoteCall, ClearApplicationConfigurationsRemoteCallClass> (*version),
         clearEntry, ! running);
}

SoftwareVersionSelectorMenuClass::SoftwareVersionSelectorMenuClass()
    : CppClassOf ({ "Menu(SoftwareVersion)" })
{
}

} // namespace launcher
