/*
 * Keeps two lists of distinct versions and updates them from install folders or from another
 * database. A folder scan passes each file name through getUnlistedReason and
 * parseInstallFileName, then hands the versions found to replaceVersions, which reuses the objects
 * the list already holds. Union and intersection treat each list separately, so a stable version
 * is matched with stable ones only. Each update prepares a plain vector of pointers and gives it
 * to the list in one setElements call.
 */
#include "Launcher/SoftwareVersionDatabase.h"

#include "Launcher/SoftwareVersionText.h"

#include <algorithm>

namespace launcher
{

namespace
{
    using VersionList = zek::OwnedVector<zek::SoftwareVersion>;

    // Versions with equal numbers but different commits do not match here. The pointer returned
    // still belongs to the list.
    zek::SoftwareVersion* findIn (const VersionList& list, const zek::SoftwareVersion& version)
    {
        for (int i = 0; i < list.getNumElements(); ++i)
            if (auto* element = list.getTypedElement (i); element != nullptr && areSameVersion (*element, version))
                return element;

        return nullptr;
    }

    void addMissing (VersionList& list, const VersionList& other)
    {
        std::vector<zek::Object*> elements (list.getElements());
        std::vector<std::unique_ptr<zek::SoftwareVersion>> added;

        for (int i = 0; i < other.getNumElements(); ++i)
        {
            auto* version = other.getTypedElement (i);

            if (version == nullptr || findIn (list, *version) != nullptr)
                continue;

            // findIn sees only what the list held before this call, so a version that other holds
            // twice is caught here: the second 9.1.9 stops at this test.
            if (std::any_of (added.begin(), added.end(), [version] (auto& a) { return areSameVersion (*a, *version); }))
                continue;

            auto copy = std::make_unique<zek::SoftwareVersion>();
            version->copyTo (*copy);
            elements.push_back (copy.get());
            added.push_back (std::move (copy));
        }

        if (added.empty())
            return;

        SoftwareVersionDatabase::sortNewestFirst (elements);
        list.setElements (elements, true);

        // Without the release, these unique pointers would delete objects that the list now holds.
        for (auto& a : added)
            a.release();    // the list owns it now
    }

    // Survivors keep their relative order, so no new sort is needed.
    void keepCommon (VersionList& list, const VersionList& other)
    {
        std::vector<zek::Object*> kept;

        for (int i = 0; i < list.getNumElements(); ++i)
            if (auto* version = list.getTypedElement (i); version != nullptr && findIn (other, *version) != nullptr)
                kept.push_back (version);

        list.setElements (kept, true);
    }
}

//==============================================================================
SoftwareVersionDatabase::SoftwareVersionDatabase()
{
    stableVersions.setParent (this);
    betaVersions.setParent (this);
}

zek::SoftwareVersion* SoftwareVersionDatabase::findVersion (const zek::SoftwareVersion& version) const
{
    if (auto* found = findIn (stableVersions, version))
        return found;

    return findIn (betaVersions, version);
}

// The lists keep ownership: a later scan or intersection can destroy these objects, so the result
// must not be kept across one.
std::vector<zek::SoftwareVersion*> SoftwareVersionDatabase::getAllVersions() const
{
    std::vector<zek::SoftwareVersion*> all;

    for (auto* list : { &stableVersions, &betaVersions })
        for (int i = 0; i < list->getNumElements(); ++i)
            if (auto* version = list->getTypedElement (i))
                all.push_back (version);

    return all;
}

zek::SoftwareVersion* SoftwareVersionDatabase::getFirstVersion() const
{
    // A stable version wins even over a newer beta: with stable 9.1.8 and beta 9.2.0 the result is
    // 9.1.8.
    if (! stableVersions.isEmpty())
        return stableVersions.getTypedElement (0);

    return betaVersions.isEmpty() ? nullptr : betaVersions.getTypedElement (0);
}

void SoftwareVersionDatabase::addVersionsOf (const SoftwareVersionDatabase& other)
{
    addMissing (stableVersions, other.stableVersions);
    addMissing (betaVersions, other.betaVersions);
}

void SoftwareVersionDatabase::keepVersionsOf (const SoftwareVersionDatabase& other)
{
    keepCommon (stableVersions, other.stableVersions);
    keepCommon (betaVersions, other.betaVersions);
}

void SoftwareVersionDatabase::sortNewestFirst (std::vector<zek::Object*>& versions)
{
    // The casts are unchecked, so each pointer must be a non-null SoftwareVersion. Versions that
    // differ only in their commit compare as 0 and stay in the order they came in.
    std::stable_sort (versions.begin(), versions.end(), [] (zek::Object* a, zek::Object* b)
    {
        return compareVersionNumbers (static_cast<const zek::SoftwareVersion&> (*a),
                                      static_cast<const zek::SoftwareVersion&> (*b)) > 0;
    });
}

// With object A for 9.1.8 in the list and 9.1.8, 9.1.9, 9.1.9 in newVersions, elements becomes A
// and the first new 9.1.9, and the second 9.1.9 is skipped. After the sort the list holds 9.1.9,
// then A.
void SoftwareVersionDatabase::replaceVersions (VersionList& list, std::vector<std::unique_ptr<zek::SoftwareVersion>>& newVersions)
{
    std::vector<zek::Object*> elements;
    std::vector<std::unique_ptr<zek::SoftwareVersion>> taken;

    for (auto& version : newVersions)
    {
        if (version == nullptr)
            continue;

        // Tested before the lookup in the list, or a repeated version would put the same existing
        // object into elements twice.
        const auto alreadyThere = std::any_of (elements.begin(), elements.end(), [&version] (zek::Object* e)
        {
            return areSameVersion (static_cast<const zek::SoftwareVersion&> (*e), *version);
        });

        if (alreadyThere)
            continue;

        if (auto* existing = findIn (list, *version))
        {
            elements.push_back (existing);
        }
        else
        {
            elements.push_back (version.get());
            taken.push_back (std::move (version));
        }
    }

    // Destroys the duplicates and the objects whose version the list already had; the ones to be
    // added live on in taken.
    newVersions.clear();
    sortNewestFirst (elements);

    // The list is unchanged when it already holds these very objects in this order: no change
    // signalled then.
    list.setElements (elements, true);

    for (auto& t : taken)
        t.release();    // the list owns it now
}

void SoftwareVersionDatabase::scanInstallFolder (VersionList& list, const juce::File& folder)
{
    std::vector<std::unique_ptr<zek::SoftwareVersion>> found;

    if (folder.isDirectory())
    {
        int count = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            // Counts every file met, including those refused below, so the limit bounds the work
            // and not the length of the list.
            if (++count > maximumListedFiles)
                break;

            const auto name = entry.getFile().getFileName();
            auto version = std::make_unique<zek::SoftwareVersion>();

            if (getUnlistedReason (name).isEmpty() && parseInstallFileName (name, *version))
                found.push_back (std::move (version));
        }
    }

    // Also reached with nothing found, which is how a missing folder empties the list.
    replaceVersions (list, found);
}

juce::String SoftwareVersionDatabase::getUnlistedReason (const juce::String& fileName)
{
    // A received install file is written under a hidden temporary name beside its final one, and
    // that name reads as another version: listed, it would be offered while it is being written,
    // and be gone when a console asks for it.
    if (fileName.startsWithChar ('.'))
        return "a hidden file is never listed (a received install file is hidden until it is written whole)";

    // This test is case-sensitive, unlike parseInstallFileName: a name ending in ".ZIP" reads as a
    // version but is not listed.
    if (! fileName.endsWith (".zip"))
        return "an install file's name ends with .zip (self-extracting .exe files are kept but never listed)";

    zek::SoftwareVersion version;

    if (! parseInstallFileName (fileName, version))
        return "an install file is named program-branch-major.minor.revision.commit.zip, as Palvo-9.1-9.1.8.abcdef.zip";

    // The parser accepts a name without a commit. "Palvo-9.1-9.1.8.zip" passes the test above and
    // fails here, having two dots after the last dash where the pattern needs three before ".zip".
    if (! fileName.matchesWildcard (juce::String (installFilePattern) + ".zip", false))
        return "an install file's name needs its commit part after the three numbers, as Palvo-9.1-9.1.8.abcdef.zip";

    return {};
}

//==============================================================================
SoftwareVersionDatabaseClass::SoftwareVersionDatabaseClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SoftwareVersionDatabase, stableVersions, "OwnedVector(SoftwareVersion)", false),
                      ZEK_VARIABLE (SoftwareVersionDatabase, betaVersions, "OwnedVector(SoftwareVersion)", false) } })
{
}

} // namespace launcher
