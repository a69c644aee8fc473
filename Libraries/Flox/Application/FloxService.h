#pragma once

#include "Flox/Core/SkinConfiguration.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/View.h"
#include "Zek/Network/GroupIssue.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    The base UI service: it has no thread of its own, runs on the message thread on a timer, and
    owns the user objects, the skin configuration, the main window, the popup windows and the issues
    reported to the user. Its variables, after those of Service:
    - userObjects (NamedObjectMap): the user's objects (the skin choice among them);
    - skinConfiguration (SkinConfiguration): the colours and fonts of the current skin;
    - mainWindow (OwnedPointer(MainWindow)) and popupWindows (OwnedVector(PopupWindow)): its windows;
    - issues (GroupIssue).
    The windows are held through untyped pointer and vector members here, since the window classes
    belong to a module of their own; their declarations carry the typed expressions.
*/
class FloxService : public zek::Service,
                    public zek::View,
                    public juce::FocusChangeListener,
                    public juce::Timer
{
public:
    explicit FloxService (const juce::String& name = {});
    ~FloxService() override;

    zek::NamedObjectMap userObjects;
    SkinConfiguration skinConfiguration;
    zek::ObjectOwnedPointer mainWindow;
    zek::ObjectOwnedVector popupWindows;
    zek::GroupIssue issues;
};

/** The meta-class "FloxService": abstract; a UI service is made by its program. */
class FloxServiceClass : public zek::CppClassOf<FloxService, FloxServiceClass>
{
public:
    FloxServiceClass();
};

} // namespace flox
