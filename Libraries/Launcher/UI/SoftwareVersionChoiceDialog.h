#pragma once

#include "Launcher/SoftwareVersionDatabase.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace launcher
{

//==============================================================================
/**
    The modal dialog in which the operator picks one version of a database for a command: no title
    and no message, one line labelled labelText (150 pixels) holding the version combo box
    (SoftwareVersionWeakPointerDefaultWidget) over versions, whose pick is written into choice;
    buttons "Ok" (Return) and "Cancel" (Escape). It runs inside a modal-loop scope of the calling
    thread's service. True when it ended with "Ok"; choice may still be unset then. Message thread
    only.
*/
bool runSoftwareVersionChoiceDialog (const juce::String& labelText, SoftwareVersionDatabase& versions,
                                     zek::WeakPointer<zek::SoftwareVersion>& choice);

} // namespace launcher
