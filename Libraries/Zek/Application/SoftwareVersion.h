#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace zek
{

//==============================================================================
/**
    The identity of a build of a program: its name, the branch it was built from, its version
    numbers, the commit it was built from and the platform it targets. Its variables, in order:
    programName, branchName (String), majorVersion, minorVersion, buildRevision (PositiveInteger),
    commitHash, targetPlatform (String).

    Versions are ordered by their three numbers only. The full text reads
    program-branch-major.minor.build.commit-platform (the empty parts and their separators left out),
    which parseFileName reads back from an install file's name. A plain value: any thread may use
    its own copy.
*/
class SoftwareVersion : public Object
{
public:
    /** Empty texts and zeros. */
    SoftwareVersion();
    /** The version with those values and an empty target platform. */
    SoftwareVersion (const juce::String& programName, const juce::String& branchName,
                     int majorVersion, int minorVersion, int buildRevision, const juce::String& commitHash);
    /** Copies the class and every variable. */
    SoftwareVersion (const SoftwareVersion& other);

    StringObject programName;
    StringObject branchName;
    PositiveInteger majorVersion;
    PositiveInteger minorVersion;
    PositiveInteger buildRevision;
    StringObject commitHash;
    StringObject targetPlatform;

    //==============================================================================
    /** True when this version's numbers come before other's (major, then minor, then build);
        names, branch, commit and platform play no part. */
    bool isOlderThan (const SoftwareVersion& other) const noexcept;
    /** All seven variables equal, texts compared exactly. */
    bool equalsVersion (const SoftwareVersion& other) const noexcept;
    /** All three numbers are 0. */
    bool isNull() const noexcept;
    /** The branch name holds only decimal digits and dots (an empty name counts as numeric). */
    bool isNumericBranch() const;
    bool isNamedBranch() const      { return ! isNumericBranch(); }

    /** major + separator + minor + separator + build, in decimal. */
    juce::String getNumbersText (const juce::String& separator) const;

    /** Sets the six values with change notification; the target platform stays as it is. */
    void set (const juce::String& programName, const juce::String& branchName,
              int majorVersion, int minorVersion, int buildRevision, const juce::String& commitHash);

    /** Reads an install file's name: "P-9.1-9.1.8.abc-win64.zip" gives program P, branch 9.1,
        numbers 9.1.8, commit abc and platform win64. Every variable is set (with notification),
        the missing ones empty or 0; numbers too large for a version number are clamped. True when
        the name held at least three numbers. A name of the form "P-9.1-9.1.8.zip" gives the
        extension as its commit. */
    bool parseFileName (const juce::String& fileName);

    //==============================================================================
    /** The numbers joined by ".". */
    juce::String getName() const override;
    /** The full text (see the class comment). */
    juce::String toString() const override;
    /** Also reads "revisionString", the older name of commitHash. */
    bool loadVariable (ObjectImporter& importer, const juce::String& name) override;

private:
    void setVariableParents();
};

/** The meta-class "SoftwareVersion". */
class SoftwareVersionClass : public CppClassOf<SoftwareVersion, SoftwareVersionClass>
{
public:
    SoftwareVersionClass();
};

} // namespace zek
