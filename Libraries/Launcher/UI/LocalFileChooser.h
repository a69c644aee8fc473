#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace launcher
{

//==============================================================================
/**
    How the console's commands ask the operator for a local file to open: by default JUCE's native
    file chooser (title, file patterns such as "*.zip", no initial file), run modally inside a
    modal-loop scope of the calling thread's service. A program or a test may put another chooser
    in its place for a while (ScopedLocalFileChooser). Message thread only.
*/
using LocalFileChooser = std::function<juce::File (const juce::String& title, const juce::String& filePatterns)>;

/** Asks the current chooser; a default-constructed juce::File when the operator chose nothing. */
juce::File chooseLocalFileToOpen (const juce::String& title, const juce::String& filePatterns);

/** Puts chooser in place of the current one for its lifetime, then puts the previous one back. */
class ScopedLocalFileChooser
{
public:
    explicit ScopedLocalFileChooser (LocalFileChooser chooser);
    ~ScopedLocalFileChooser();

    ScopedLocalFileChooser (const ScopedLocalFileChooser&) = delete;
    ScopedLocalFileChooser& operator= (const ScopedLocalFileChooser&) = delete;

private:
    LocalFileChooser previous;
};

} // namespace launcher
