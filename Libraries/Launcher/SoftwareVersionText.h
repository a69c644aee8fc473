#pragma once

#include "Zek/Application/SoftwareVersion.h"

namespace launcher
{

//==============================================================================
/*
    The launcher's reading of install-file names, which come from outside (any file put in an
    install folder): stricter than SoftwareVersion::parseFileName, it takes only names that are
    the text form of a version; and the comparisons the launcher needs. The text form is the
    program name, "-", the branch name, "-", the three numbers joined by ".", then "." and the
    commit hash when there is one, then "-" and the target platform when there is one:
    "Palvo-9.1-9.1.8.abcdef".
*/

/** The text form of version (SoftwareVersion::toString). */
juce::String getVersionText (const zek::SoftwareVersion& version);

/** Reads a text form into version; false (version unchanged) when the text is not one: fewer than
    three or more than four dash-separated parts, an empty program or branch name, numbers that
    are not three decimal numbers of at most nine digits, or a text longer than 1024 characters. */
bool parseVersionText (const juce::String& text, zek::SoftwareVersion& version);

/** Reads the version of an install file's name: a text form (see parseVersionText) followed by
    ".zip", or ".exe" for a self-extracting install file (in any case). The commit hash keeps its
    dots ("Palvo-9.1-9.1.9.a.b.zip" has commit "a.b"). Every part of the launcher that reads a
    version from an install file's name reads it here. False (version unchanged) for any other name. */
bool parseInstallFileName (const juce::String& fileName, zek::SoftwareVersion& version);

/** Negative when a is older than b, 0 when their three numbers are equal, positive when newer. */
int compareVersionNumbers (const zek::SoftwareVersion& a, const zek::SoftwareVersion& b);

/** True when every field is equal: names, numbers, commit hash and target platform. */
bool areSameVersion (const zek::SoftwareVersion& a, const zek::SoftwareVersion& b);

/** "stable" for a branch name made only of digits and dots (a numbered release), else "beta". */
juce::String getBranchFolderName (const zek::SoftwareVersion& version);

} // namespace launcher
