#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{
class ExecutionContext;
}

namespace palvo
{

class File;

//==============================================================================
/**
    Opens a native file for reading. An existing plain file gives its stream; otherwise null with
    error set to "File " + path + " does not exists" (no such file) or "Could not open file " + path
    (a folder, or a file that cannot be read). Any thread.
*/
std::unique_ptr<juce::FileInputStream> openFileInputStream (const juce::File& nativeFile, juce::String& error);

//==============================================================================
/**
    What a file format's load receives: one file to read, built on the stack for one load. Its
    streams are opened on the first call that asks for them and deleted with the input. Used by the
    thread that performs the load only.
*/
struct FileFormatInput
{
    /** The input of a file of the data tree (its `nativeFile`), reporting to context (not owned;
        null: the calling thread's current execution context). */
    explicit FileFormatInput (File& file, zek::ExecutionContext* context = nullptr);
    /** The input of a native file that has no file object in the data tree (file is null). */
    explicit FileFormatInput (const juce::File& nativeFile, zek::ExecutionContext* context = nullptr);
    ~FileFormatInput();

    /** The native file's stream, opened on the first call and kept; null when it cannot be opened
        (and every later call answers the same). */
    juce::InputStream* getStream();
    /** The companion stream of the file with the native file's name, its extension replaced by
        ".bin", in the same folder: opened on the first call when that file exists, and kept. Null
        when there is none. */
    juce::InputStream* getBinaryStream();
    /** The context to report to: the given one, else the calling thread's current context. */
    zek::ExecutionContext& getContext() const;

    juce::File nativeFile;                                  ///< the path that is read
    File* file = nullptr;                                   ///< the data-tree file, not owned; may be null
    std::unique_ptr<juce::InputStream> stream;              ///< the main stream, once opened
    std::unique_ptr<juce::InputStream> binaryStream;        ///< the companion stream, once opened
    juce::String fileName;                                  ///< name and extension of the native file
    zek::ExecutionContext* context = nullptr;               ///< not owned; may be null

private:
    bool streamTried = false;
    bool binaryStreamTried = false;

    JUCE_DECLARE_NON_COPYABLE (FileFormatInput)
};

} // namespace palvo
