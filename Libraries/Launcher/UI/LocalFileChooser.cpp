/*
 * Routes each request for a file through one replaceable function, kept in a function-local
 * static. While that function is empty, the native dialog answers instead; a scoped object swaps
 * another function in and later restores the old one.
 */
#include "Launcher/UI/LocalFileChooser.h"

#include "Zek/Core/ModalLoopScope.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace launcher
{

namespace
{
    juce::File chooseWithNativeDialog (const juce::String& title, const juce::String& filePatterns)
    {
        juce::FileChooser chooser (title, juce::File(), filePatterns, true);
        const zek::ModalLoopScope modalLoop;

        if (! chooser.browseForFileToOpen())
            return {};

        return chooser.getResult();
    }

    LocalFileChooser& currentLocalFileChooser()
    {
        static LocalFileChooser chooser;
        return chooser;
    }
}

juce::File chooseLocalFileToOpen (const juce::String& title, const juce::String& filePatterns)
{
    // An empty std::function tests false, which is the state until a chooser is put in place.
    if (auto& chooser = currentLocalFileChooser())
        return chooser (title, filePatterns);

    return chooseWithNativeDialog (title, filePatterns);
}

ScopedLocalFileChooser::ScopedLocalFileChooser (LocalFileChooser chooser)
    : previous (std::exchange (currentLocalFileChooser(), std::move (chooser)))
{
}

// Nested scopes must end in reverse order of their making, or an older chooser would overwrite a
// newer one.
ScopedLocalFileChooser::~ScopedLocalFileChooser()
{
    currentLocalFileChooser() = std::move (previous);
}

} // namespace launcher
