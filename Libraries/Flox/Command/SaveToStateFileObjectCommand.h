#pragma once

#include "Flox/Core/ObjectCommand.h"

namespace flox
{

/**
    Saves its target (defaults included, with its class expression) as a State file named "object_" +
    the target's name made legal as a file name + ".flox", in the folder of getFolder(), through the
    State file writer (which replaces an older file only once the new one is whole), and reports
    "Object state successfully saved to "<path>"." to the context. A failed write reports its own
    error and nothing more.
*/
class SaveToStateFileObjectCommand : public ObjectCommand
{
public:
    SaveToStateFileObjectCommand() = default;
    explicit SaveToStateFileObjectCommand (zek::Object* target) : ObjectCommand (target, {}) {}

    /** The folder the files go to: the one set with setFolder, else "Object States" in the program's
        data directory (in the data root when no program runs). */
    static juce::File getFolder();
    /** Sets the folder (an empty file: back to the default). Message thread. */
    static void setFolder (const juce::File& folder);

    /** The file the target goes to. */
    static juce::File getFileFor (const zek::Object& target);

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "SaveToStateFileObjectCommand": base "ObjectCommand". */
class SaveToStateFileObjectCommandClass : public zek::CppClassOf<SaveToStateFileObjectCommand, SaveToStateFileObjectCommandClass>
{
public:
    SaveToStateFileObjectCommandClass();
};

} // namespace flox
