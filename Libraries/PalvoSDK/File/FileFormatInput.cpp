/*
 * Opens the file to be loaded, and a companion beside it, only when a loader asks. The input owns
 * both streams, and a failed open reaches the loader as a null stream, its error text dropped.
 */
#include "PalvoSDK/File/FileFormatInput.h"

#include "PalvoSDK/File/File.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

std::unique_ptr<juce::FileInputStream> openFileInputStream (const juce::File& nativeFile, juce::String& error)
{
    if (! nativeFile.existsAsFile())
    {
        error = "File " + nativeFile.getFullPathName() + " does not exists";
        return nullptr;
    }

    auto stream = std::make_unique<juce::FileInputStream> (nativeFile);

    if (stream->failedToOpen())
    {
        error = "Could not open file " + nativeFile.getFullPathName();
        return nullptr;
    }

    return stream;
}

//==============================================================================
FileFormatInput::FileFormatInput (File& f, zek::ExecutionContext* c)
    : FileFormatInput (f.nativeFile.getFile(), c)
{
    // The delegated constructor leaves file null, so it is set here; f must outlive this input.
    file = &f;
}

FileFormatInput::FileFormatInput (const juce::File& native, zek::ExecutionContext* c)
    : nativeFile (native), fileName (native.getFileName()), context (c)
{
}

FileFormatInput::~FileFormatInput() = default;

juce::InputStream* FileFormatInput::getStream()
{
    if (! streamTried)
    {
        // Set before the attempt, because a null stream alone could not tell "failed" from "not
        // tried yet".
        streamTried = true;
        juce::String ignored;
        stream = openFileInputStream (nativeFile, ignored);
    }

    return stream.get();
}

juce::InputStream* FileFormatInput::getBinaryStream()
{
    if (! binaryStreamTried)
    {
        binaryStreamTried = true;
        // For "scene.gltf" this is "scene.bin" in the same folder.
        const auto companion = nativeFile.withFileExtension ("bin");

        if (companion.existsAsFile())
        {
            juce::String ignored;
            binaryStream = openFileInputStream (companion, ignored);
        }
    }

    return binaryStream.get();
}

zek::ExecutionContext& FileFormatInput::getContext() const
{
    // The fallback is looked up at each call, so it depends on the calling thread.
    return context != nullptr ? *context : zek::getCurrentExecutionContext();
}

} // namespace palvo
