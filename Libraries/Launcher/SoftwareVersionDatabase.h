#pragma once

#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace launcher
{

//==============================================================================
/**
    The versions whose install files a launcher holds, by folder: stableVersions for the folder
    "stable", betaVersions for the folder "beta" (both OwnedVector(SoftwareVersion), its variables
    in this order). Each list holds distinct versions (equal in every field means the same version),
    newest first by major, minor and build numbers.

    The launcher rebuilds it from its install folders at every update; the console combines the
    databases of several machines (union and intersection).
*/
class SoftwareVersionDatabase : public zek::Object
{
public:
    SoftwareVersionDatabase();

    zek::OwnedVector<zek::SoftwareVersion> stableVersions;
    zek::OwnedVector<zek::SoftwareVersion> betaVersions;

    /** The stored version equal to version, stable versions first; null when absent. */
    zek::SoftwareVersion* findVersion (const zek::SoftwareVersion& version) const;
    bool contains (const zek::SoftwareVersion& version) const     { return findVersion (version) != nullptr; }
    /** Every stored version, the stable ones first, each list in its order. */
    std::vector<zek::SoftwareVersion*> getAllVersions() const;
    /** The first stable version, else the first beta version, else null. */
    zek::SoftwareVersion* getFirstVersion() const;

    /** Union: each list gets a copy of every version of the same list of other that it lacks, and is
        sorted again. */
    void addVersionsOf (const SoftwareVersionDatabase& other);
    /** Intersection: each list loses (and destroys) every version that the same list of other lacks. */
    void keepVersionsOf (const SoftwareVersionDatabase& other);

    /** Makes list exactly the set of newVersions, newest first: a version already in the list keeps
        its object (weak pointers to it stay valid), a new one is taken over from newVersions (which
        is emptied), one no longer there is destroyed. Duplicates among newVersions count once. The
        list signals one change, only when its content changed. */
    static void replaceVersions (zek::OwnedVector<zek::SoftwareVersion>& list,
                                 std::vector<std::unique_ptr<zek::SoftwareVersion>>& newVersions);

    /** Lists the install files directly in folder (files named "*-*-*.*.*.*" followed by ".zip" whose
        name reads as a version, hidden files left out) and replaces the versions of list by theirs; a
        missing folder, or a file in its place, empties the list. At most maximumListedFiles files are
        read. */
    static void scanInstallFolder (zek::OwnedVector<zek::SoftwareVersion>& list, const juce::File& folder);

    /** Why scanInstallFolder would never list an install file of this name (the file name only),
        or an empty text when it would: the name must not start with a dot (a hidden file, as a
        received install file is until it is written whole), end with ".zip", read as a version
        (parseInstallFileName) and hold a commit hash (the pattern). */
    static juce::String getUnlistedReason (const juce::String& fileName);

    /** The install-file name pattern, without the extension. */
    static constexpr const char* installFilePattern = "*-*-*.*.*.*";
    static constexpr int maximumListedFiles = 10000;

    /** Sorts versions newest first (stable: equal numbers keep their order). */
    static void sortNewestFirst (std::vector<zek::Object*>& versions);
};

/** The meta-class "SoftwareVersionDatabase". */
class SoftwareVersionDatabaseClass : public zek::CppClassOf<SoftwareVersionDatabase, SoftwareVersionDatabaseClass>
{
public:
    SoftwareVersionDatabaseClass();
};

} // namespace launcher
