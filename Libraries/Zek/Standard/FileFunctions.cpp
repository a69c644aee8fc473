#include "Zek/Standard/FileFunctions.h"

#include "Zek/Standard/native/NativePaths.h"

#include <string>

namespace zek
{

void createDirectoryWithParents (const juce::File& directory)
{
    if (directory == juce::File() || directory.isDirectory())
        return;

    const auto parent = directory.getParentDirectory();

    // At the root the parent is the directory itself.
    if (parent != directory)
        createDirectoryWithParents (parent);

    // Only this level is created here: the parents were handled above, and a failure is left for
    // the caller to notice.
    directory.createDirectory();
}

bool isFileWritable (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.hasWriteAccess())
        return false;

    // Opening for writing (JUCE's output stream opens without truncating and only moves to the end)
    // tells whether another process holds the file.
    juce::FileOutputStream stream (file);
    return stream.openedOk();
}

bool isInProgramFilesDirectory (const juce::File& file)
{
    return native::isInInstalledSoftwareDirectory (file);
}

juce::String getFileExtension (const juce::String& path)
{
    const int dot = path.lastIndexOfChar ('.');

    if (dot < 0)
        return {};

    if (dot < path.lastIndexOfChar ('\\') || dot < path.lastIndexOfChar ('/'))
        return {};

    return path.substring (dot + 1);
}

juce::String getFileExtension (const juce::File& file)
{
    return getFileExtension (file.getFileName());
}

juce::String loadFileAsString (const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return {};

    juce::MemoryBlock content;
    stream.readIntoMemoryBlock (content);

    // The text ends at the first zero byte, as a C string would.
    const auto* bytes = static_cast<const char*> (content.getData());
    size_t length = 0;

    while (length < content.getSize() && bytes[length] != 0)
        ++length;

    return juce::String::fromUTF8 (bytes, (int) length);
}

juce::String getNonexistentChildFileName (const juce::File& directory, const juce::String& wantedName,
                                          const juce::String& extension)
{
    const NativeFile::SubNativeFileExistsFunction exists (directory);
    return getNonexistentFileName (wantedName, extension, exists);
}

namespace
{
    juce::String composeFileName (const juce::String& base, const juce::String& extension, int number = 0)
    {
        auto name = base;

        if (number > 0)
            name << " " << number;

        if (extension.isNotEmpty())
            name << "." << extension;

        return name;
    }

    /** The decimal number written in digits, plus one, with as many digits (or one more on a carry
        out of the first digit). */
    juce::String incrementDecimalText (const juce::String& digits)
    {
        std::string text (digits.toRawUTF8());

        for (auto i = text.size(); i > 0; --i)
        {
            if (text[i - 1] != '9')
            {
                ++text[i - 1];
                return juce::String (text);
            }

            text[i - 1] = '0';
        }

        return "1" + juce::String (text);
    }
}

juce::String getNonexistentFileName (const juce::String& wantedName, const juce::String& extensionToUse,
                                     const NativeFile::SubFileExistsFunction& exists)
{
    auto extension = extensionToUse.startsWithChar ('.') ? extensionToUse.substring (1) : extensionToUse;

    auto base = wantedName;

    if (base.endsWith ("." + extension))
        base = base.dropLastCharacters (extension.length() + 1);

    const auto firstCandidate = composeFileName (base, extension);

    if (! exists.exists (firstCandidate))
        return firstCandidate;

    int digitsStart = base.length();

    // ASCII digits only: the count below is done on them as text.
    while (digitsStart > 0 && base[digitsStart - 1] >= '0' && base[digitsStart - 1] <= '9')
        --digitsStart;

    if (digitsStart < base.length())
    {
        const auto prefix = base.substring (0, digitsStart);
        auto number = base.substring (digitsStart);

        // Counted on the digits themselves, so that a run of digits of any length neither overflows
        // nor loses its leading zeros: "001" -> "002", "099" -> "100", "9" -> "10".
        for (;;)
        {
            number = incrementDecimalText (number);
            const auto candidate = composeFileName (prefix + number, extension);

            if (! exists.exists (candidate))
                return candidate;
        }
    }

    int number = 2;

    while (exists.exists (composeFileName (base, extension, number)))
        ++number;

    return composeFileName (base, extension, number);
}

} // namespace zek
