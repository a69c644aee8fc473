#pragma once

#include "Zek/Standard/NativeFile.h"

namespace zek
{

//==============================================================================
/** The path of a directory on the local machine; a NativeFile whose dialog chooses a directory. */
class NativeDirectory : public NativeFile
{
public:
    /** The empty path. */
    NativeDirectory() = default;
    explicit NativeDirectory (const juce::File& initialDirectory) : NativeFile (initialDirectory) {}

    /** Opens the chooser titled "Select a directory" at the current directory, inside a modal loop
        scope of the calling service; on confirmation stores the choice (notifying) and gives true. */
    bool browse() override;
};

/** The meta-class "NativeDirectory": base "NativeFile", no attributes. */
class NativeDirectoryClass : public CppClassOf<NativeDirectory, NativeDirectoryClass>
{
public:
    NativeDirectoryClass();
};

} // namespace zek
