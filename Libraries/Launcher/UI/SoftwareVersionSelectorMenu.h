#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Application/SoftwareVersion.h"

namespace launcher
{

//==============================================================================
/**
    The menu of one installed version of a launcher: four remote calls on the launcher that holds
    the version (its nearest ProgramLauncher ancestor), each sent through the launcher's message
    processor by a RemoteCallCommand:
    - "Start Application" (the version), offered while the engine is stopped;
    - "Kill Application", offered while it runs;
    - "Uninstall Version" (the version), offered while the engine is stopped;
    - "Clear Application Configurations" (the version), offered while the engine is stopped.
    A version outside a launcher gets an empty menu; a launcher without processor gives commands
    without target, which say so when run. Message thread only.
*/
class SoftwareVersionSelectorMenu : public flox::Menu<zek::SoftwareVersion>
{
public:
    SoftwareVersionSelectorMenu();
    ~SoftwareVersionSelectorMenu() override;

    /** The entry texts, in menu order. */
    static constexpr const char* startEntry = "Start Application";
    static constexpr const char* killEntry = "Kill Application";
    static constexpr const char* uninstallEntry = "Uninstall Version";
    static constexpr const char* clearEntry = "Clear Application Configurations";

    /** The four commands (see the class comment). */
    void fill (flox::ObjectMenuBuilder& builder) override;
};

/** The meta-class "SoftwareVersionSelectorMenu": base "Menu(SoftwareVersion)", nothing declared. */
class SoftwareVersionSelectorMenuClass : public zek::CppClassOf<SoftwareVersionSelectorMenu, SoftwareVersionSelectorMenuClass>
{
public:
    SoftwareVersionSelectorMenuClass();
};

} // namespace launcher
