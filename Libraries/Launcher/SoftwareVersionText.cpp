/*
 * Turns install-file names into version fields and compares versions for the rest of the launcher.
 * parseInstallFileName strips the extension and passes the remainder to parseVersionText, which
 * splits it at dashes, then splits the third part at dots. The comparisons delegate to
 * SoftwareVersion itself.
 */
#include "Launcher/SoftwareVersionText.h"

namespace launcher
{

namespace
{
    constexpr int maximumTextLength = 1024;
    constexpr int maximumNumberDigits = 9;

    bool readNumber (const juce::String& text, int& number)
    {
        // Nine digits reach at most 999999999, which fits an int. Signs and spaces are refused
        // too.
        if (text.isEmpty() || text.length() > maximumNumberDigits || ! text.containsOnly ("0123456789"))
            return false;

        number = text.getIntValue();
        return true;
    }
}

juce::String getVersionText (const zek::SoftwareVersion& version)
{
    return version.toString();
}

bool parseVersionText (const juce::String& text, zek::SoftwareVersion& version)
{
    if (text.length() > maximumTextLength)
        return false;

    juce::StringArray parts;
    parts.addTokens (text, "-", {});

    // A dash inside a name shifts the parts: "My-App-9.1-9.1.8" has four, but the third is "9.1",
    // which fails for having two numbers.
    if (parts.size() < 3 || parts.size() > 4 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;

    // The numbers, then the commit hash after the third dot (which may itself hold dots).
    juce::StringArray fields;
    fields.addTokens (parts[2], ".", {});

    if (fields.size() < 3)
        return false;

    int numbers[3] = {};

    for (int i = 0; i < 3; ++i)
        if (! readNumber (fields[i], numbers[i]))
            return false;

    fields.removeRange (0, 3);
    const auto commit = fields.joinIntoString (".");

    // Tells "9.1.8", where no field is left and the commit is simply absent, from "9.1.8.", where
    // an empty fourth field is left and the text is refused.
    if (fields.size() > 0 && commit.isEmpty())
        return false;

    // Nothing is written before this point, which keeps version unchanged on every failure.
    version.programName.set (parts[0]);
    version.branchName.set (parts[1]);
    version.majorVersion.setValue (numbers[0]);
    version.minorVersion.setValue (numbers[1]);
    version.buildRevision.setValue (numbers[2]);
    version.commitHash.set (commit);
    version.targetPlatform.set (parts.size() == 4 ? parts[3] : juce::String());
    return true;
}

bool parseInstallFileName (const juce::String& fileName, zek::SoftwareVersion& version)
{
    const auto extension = fileName.fromLastOccurrenceOf (".", true, false).toLowerCase();

    if (extension != ".zip" && extension != ".exe")
        return false;

    return parseVersionText (fileName.dropLastCharacters (extension.length()), version);
}

int compareVersionNumbers (const zek::SoftwareVersion& a, const zek::SoftwareVersion& b)
{
    return a.isOlderThan (b) ? -1 : (b.isOlderThan (a) ? 1 : 0);
}

bool areSameVersion (const zek::SoftwareVersion& a, const zek::SoftwareVersion& b)
{
    return a.equalsVersion (b);
}

juce::String getBranchFolderName (const zek::SoftwareVersion& version)
{
    return version.isNumericBranch() ? "stable" : "beta";
}

} // namespace launcher
