/*
 * Holds the identity of a build and converts it between fields, file names and display text.
 * parseFileName cuts a name at its dashes and dots into the fields, and toString joins them again,
 * leaving out empty ones. isOlderThan ranks versions by their three numbers alone, while
 * equalsVersion compares all the fields. Each constructor must finish with setVariableParents,
 * since the fields are objects that need this version as their parent.
 */
#include "Zek/Application/SoftwareVersion.h"

#include <limits>

namespace zek
{

namespace
{
    /** The leading decimal digits of text as a number, 0 without any; clamped to the largest 32-bit
        value, so that a long run of digits from a file name cannot overflow. */
    int leadingDecimalInteger (const juce::String& text)
    {
        juce::int64 value = 0;

        // Stops at the first character that is not a digit, so 12b7 gives 12 and a leading minus
        // sign gives 0. The limit is checked after each digit, so the 64-bit value never grows
        // beyond ten times the 32-bit maximum plus 9.
        for (auto p = text.getCharPointer(); ! p.isEmpty() && juce::CharacterFunctions::isDigit (*p); ++p)
        {
            value = value * 10 + (*p - '0');

            if (value > std::numeric_limits<juce::int32>::max())
                return std::numeric_limits<juce::int32>::max();
        }

        return (int) value;
    }

    /** Splits at every separator, keeping empty parts ("a--b" gives a, "", b). */
    juce::StringArray splitKeepingEmptyParts (const juce::String& text, juce::juce_wchar separator)
    {
        juce::StringArray parts;
        auto start = text.getCharPointer();

        for (auto p = start;; ++p)
        {
            // The end of the text closes a part just as a separator does, so there is always at
            // least one part: empty text gives one empty string, and "a-" gives a and "".
            if (p.isEmpty() || *p == separator)
            {
                parts.add (juce::String (start, p));

                if (p.isEmpty())
                    break;

                start = p + 1;
            }
        }

        return parts;
    }

    /** text up to its last c; text itself when it holds no c. */
    juce::String cutBeforeLast (const juce::String& text, juce::juce_wchar c)
    {
        const auto index = text.lastIndexOfChar (c);
        // Used to drop a file extension: win64.zip becomes win64, and only the last dot counts, so
        // a.b.zip becomes a.b.
        return index >= 0 ? text.substring (0, index) : text;
    }
}

SoftwareVersion::SoftwareVersion()
{
    setVariableParents();
}

SoftwareVersion::SoftwareVersion (const juce::String& program, const juce::String& branch,
                                  int major, int minor, int revision, const juce::String& commit)
    : programName (program),
      branchName (branch),
      majorVersion (major),
      minorVersion (minor),
      buildRevision (revision),
      commitHash (commit)
{
    setVariableParents();
}

// Copies the values only. The base is built fresh and the parents are set anew, so the copy's
// variables belong to the copy and not to other.
SoftwareVersion::SoftwareVersion (const SoftwareVersion& other)
    : Object(),
      programName (other.programName.get()),
      branchName (other.branchName.get()),
      majorVersion (other.majorVersion.getValue()),
      minorVersion (other.minorVersion.getValue()),
      buildRevision (other.buildRevision.getValue()),
      commitHash (other.commitHash.get()),
      targetPlatform (other.targetPlatform.get())
{
    setVariableParents();
}

void SoftwareVersion::setVariableParents()
{
    // A variable added to the class has to be listed here too, as well as in the copy constructor,
    // equalsVersion and the meta-class.
    for (auto* variable : std::initializer_list<Object*> { &programName, &branchName, &majorVersion, &minorVersion,
                                                           &buildRevision, &commitHash, &targetPlatform })
        variable->setParent (this);
}

//==============================================================================
bool SoftwareVersion::isOlderThan (const SoftwareVersion& other) const noexcept
{
    // The first number that differs decides, so 1.9.5 is older than 1.10.0. Equal numbers give
    // false both ways, whatever the name, branch or commit.
    if (majorVersion.getValue() != other.majorVersion.getValue())
        return majorVersion.getValue() < other.majorVersion.getValue();

    if (minorVersion.getValue() != other.minorVersion.getValue())
        return minorVersion.getValue() < other.minorVersion.getValue();

    return buildRevision.getValue() < other.buildRevision.getValue();
}

bool SoftwareVersion::equalsVersion (const SoftwareVersion& other) const noexcept
{
    // Text is compared with regard to case. Two builds with the same numbers but different commits
    // are unequal although neither is older.
    return programName.get() == other.programName.get()
        && branchName.get() == other.branchName.get()
        && majorVersion.getValue() == other.majorVersion.getValue()
        && minorVersion.getValue() == other.minorVersion.getValue()
        && buildRevision.getValue() == other.buildRevision.getValue()
        && commitHash.get() == other.commitHash.get()
        && targetPlatform.get() == other.targetPlatform.get();
}

bool SoftwareVersion::isNull() const noexcept
{
    // Looks at the numbers only, so a version with a name and branch but 0.0.0 still counts as
    // null.
    return majorVersion.getValue() == 0 && minorVersion.getValue() == 0 && buildRevision.getValue() == 0;
}

bool SoftwareVersion::isNumericBranch() const
{
    // 1.2 passes and v1.2 does not. An empty branch passes as well, since it holds no other
    // character.
    return branchName.get().containsOnly ("0123456789.");
}

juce::String SoftwareVersion::getNumbersText (const juce::String& separator) const
{
    return juce::String (majorVersion.getValue()) + separator + juce::String (minorVersion.getValue())
         + separator + juce::String (buildRevision.getValue());
}

void SoftwareVersion::set (const juce::String& program, const juce::String& branch,
                           int major, int minor, int revision, const juce::String& commit)
{
    // targetPlatform is not among the arguments and keeps its earlier value.
    programName.set (program);
    branchName.set (branch);
    majorVersion.setValue (major);
    minorVersion.setValue (minor);
    buildRevision.setValue (revision);
    commitHash.set (commit);
}

bool SoftwareVersion::parseFileName (const juce::String& fileName)
{
    // Zek-main-1.2.3.abc-win64.zip splits into Zek, main, 1.2.3.abc and win64.zip, and the third
    // part into 1, 2, 3 and abc. Program and branch must not contain a dash themselves, as that
    // would shift the later parts.
    const auto parts = splitKeepingEmptyParts (fileName, '-');
    const auto numbers = parts.size() > 2 ? splitKeepingEmptyParts (parts[2], '.') : juce::StringArray();

    programName.set (parts[0]);
    branchName.set (parts[1]);
    // StringArray gives an empty string for an index out of range, so missing numbers become 0
    // without a check here.
    majorVersion.setValue (leadingDecimalInteger (numbers[0]));
    minorVersion.setValue (leadingDecimalInteger (numbers[1]));
    buildRevision.setValue (leadingDecimalInteger (numbers[2]));
    commitHash.set (numbers.size() > 3 ? cutBeforeLast (cutBeforeLast (numbers[3], '-'), '.') : juce::String());
    targetPlatform.set (parts.size() > 3 ? cutBeforeLast (parts[3], '.') : juce::String());

    // The fields have been overwritten by now even when the answer is false: Zek-main-1.2 leaves
    // 1.2.0 behind and returns false.
    return numbers.size() >= 3;
}

//==============================================================================
juce::String SoftwareVersion::getName() const
{
    return getNumbersText (".");
}

juce::String SoftwareVersion::toString() const
{
    // Separators are written only next to text that is there, so a version without name and branch
    // reads 1.2.3, with no leading dash. parseFileName can read the result back only when both
    // name and branch are present, because it finds the numbers by position.
    auto text = programName.get();

    if (branchName.get().isNotEmpty())
    {
        if (text.isNotEmpty())
            text << "-";

        text << branchName.get();
    }

    if (text.isNotEmpty())
        text << "-";

    text << getNumbersText (".");

    if (commitHash.get().isNotEmpty())
        text << "." << commitHash.get();

    if (targetPlatform.get().isNotEmpty())
        text << "-" << targetPlatform.get();

    return text;
}

bool SoftwareVersion::loadVariable (ObjectImporter& importer, const juce::String& name)
{
    // State that calls this variable revisionString is loaded into commitHash; without the mapping
    // that name would match no variable registered below.
    return Object::loadVariable (importer, name == "revisionString" ? juce::String ("commitHash") : name);
}

SoftwareVersionClass::SoftwareVersionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SoftwareVersion, programName, "String", false),
                      ZEK_VARIABLE (SoftwareVersion, branchName, "String", false),
                      ZEK_VARIABLE (SoftwareVersion, majorVersion, "PositiveInteger", false),
                      ZEK_VARIABLE (SoftwareVersion, minorVersion, "PositiveInteger", false),
                      ZEK_VARIABLE (SoftwareVersion, buildRevision, "PositiveInteger", false),
                      ZEK_VARIABLE (SoftwareVersion, commitHash, "String", false),
                      ZEK_VARIABLE (SoftwareVersion, targetPlatform, "String", false) } })
{
}

} // namespace zek
