/*
 * Writes the exported state of one object to a file whose path follows from the object's name and
 * a folder shared by the whole process. execute asks getFileFor for the path, which asks
 * getFolder; setFolder changes the result for all instances from then on.
 */
#include "Flox/Command/SaveToStateFileObjectCommand.h"

#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox
{

namespace
{
    juce::File& chosenObjectStateFolder()
    {
        // Built on first use and kept until the process ends; the empty File it starts as stands
        // for no choice.
        static juce::File folder;
        return folder;
    }

    const char* const objectStateFolderName = "Object States";
}

juce::File SaveToStateFileObjectCommand::getFolder()
{
    if (chosenObjectStateFolder() != juce::File())
        return chosenObjectStateFolder();

    if (auto* program = zek::Program::getInstance())
        return program->getDataDirectory (objectStateFolderName);

    return zek::Program::getDataRoot().getChildFile (objectStateFolderName);
}

void SaveToStateFileObjectCommand::setFolder (const juce::File& folder)
{
    chosenObjectStateFolder() = folder;
}

juce::File SaveToStateFileObjectCommand::getFileFor (const zek::Object& target)
{
    // Characters not legal in file names are dropped, so targets named "A/B" and "AB" both give
    // "object_AB.flox" and the later save replaces the earlier one.
    return getFolder().getChildFile ("object_" + juce::File::createLegalFileName (target.getName()) + ".flox");
}

void SaveToStateFileObjectCommand::execute (zek::ExecutionContext& context)
{
    auto* target = getTarget();

    if (target == nullptr)
        return;

    // The writer replaces an existing file only once the new one is complete: it is not deleted first.
    const auto file = getFileFor (*target);
    const auto state = zek::Object::exportState (*target, false, true);

    if (state != nullptr && state->writeToFile (context, file))
        context.information ("Object state successfully saved to \"" + file.getFullPathName() + "\".");
}

SaveToStateFileObjectCommandClass::SaveToStateFileObjectCommandClass()
    : CppClassOf ({ "ObjectCommand" })
{
}

} // namespace flox
