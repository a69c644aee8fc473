#include "Zek/Standard/NativeDirectory.h"

#include "Zek/Core/ModalLoopScope.h"

namespace zek
{

bool NativeDirectory::browse()
{
    auto& chooser = getChooser();
    juce::File chosen;
    bool confirmed = false;

    {
        // The dialog blocks this service's thread: its object spaces must not record the changes
        // made meanwhile as part of whatever transaction is open.
        const ModalLoopScope modalLoop;
        confirmed = chooser.choose ("Select a directory", getFile(), true, chosen);
    }

    if (! confirmed)
        return false;

    setFile (chosen, Notify::yes);
    return true;
}

NativeDirectoryClass::NativeDirectoryClass()
    : CppClassOf ({ "NativeFile", false })
{
}

} // namespace zek
