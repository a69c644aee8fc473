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
*/
class SoftwareVersion : public Object
{
public:
    /** Empty texts and zeros. */
    SoftwareVersion();
    /** The version with those values and an empty target platform. */
    SoftwareVersion (const juce::String& programName, const juce::String& branchName,
                     int majorVersion, int minorVersion, int buildRevision, const juce::String& commitHash);

    StringObject programName;
    StringObject branchName;
    PositiveInteger majorVersion;
    PositiveInteger minorVersion;
    PositiveInteger buildRevision;
    StringObject commitHash;
    StringObject targetPlatform;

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
