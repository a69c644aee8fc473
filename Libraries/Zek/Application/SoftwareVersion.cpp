#include "Zek/Application/SoftwareVersion.h"

namespace zek
{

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

void SoftwareVersion::setVariableParents()
{
    for (auto* variable : std::initializer_list<Object*> { &programName, &branchName, &majorVersion, &minorVersion,
                                                           &buildRevision, &commitHash, &targetPlatform })
        variable->setParent (this);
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
