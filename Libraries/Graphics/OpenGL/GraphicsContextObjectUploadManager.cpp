/*
 * Tracks which objects hold a GL name and how many bytes they take together. upload adds or drops
 * an entry, remove and the two release passes take entries away, and updateMemorySize corrects
 * one; each leaves total equal to the sum of the sizes in entries. An entry holds a share of its
 * object, so dropping it can destroy the object. beginFrame drives the per-frame pass.
 */
#include "Graphics/OpenGL/GraphicsContextObjectUploadManager.h"

#include "Zek/Core/Object.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <algorithm>
#include <vector>

namespace graphics
{

GraphicsContextObjectUploadManager::GraphicsContextObjectUploadManager (GLGraphicsContext& contextToUse)
    : context (contextToUse)
{
}

GraphicsContextObjectUploadManager::~GraphicsContextObjectUploadManager() = default;

std::list<GraphicsContextObjectUploadManager::Entry>::iterator GraphicsContextObjectUploadManager::find (const GLUploadableObject& object)
{
    return std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.object == &object; });
}

bool GraphicsContextObjectUploadManager::isListed (const GLUploadableObject& object) const
{
    return std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.object == &object; });
}

void GraphicsContextObjectUploadManager::unlist (std::list<Entry>::iterator entry)
{
    // Read before the erase, which leaves the iterator unusable.
    total -= entry->size;
    // The share may be the last: the object goes after the list no longer names it.
    auto share = std::move (entry->share);
    entries.erase (entry);
}

bool GraphicsContextObjectUploadManager::upload (GLFunctionTable& table, GLUploadableObject& object, juce::String& error)
{
    if (object.getUploadedName() != 0 && object.isUpToDate())
        return true;

    // An upload may unlist the object (dropping the list's share) while it runs.
    const auto keep = object.getSharedPointer();
    const bool uploaded = object.upload (table, error);
    // Looked up only now, because an iterator taken before the upload could point at an entry the
    // upload removed.
    const auto entry = find (object);

    // Listing follows the GL name, not the result: a failed upload that leaves a name is still
    // listed, so a later pass can release it. An object already listed keeps its recorded size
    // here.
    if (object.getUploadedName() != 0)
    {
        if (entry == entries.end())
        {
            const auto size = (juce::int64) object.getMemorySize();
            entries.push_back ({ &object, object.getSharedPointer(), size });
            total += size;
        }
    }
    else if (entry != entries.end())
    {
        unlist (entry);
    }

    return uploaded;
}

bool GraphicsContextObjectUploadManager::reupload (GLFunctionTable& table, GLUploadableObject& object, juce::String& error)
{
    if (object.getUploadedName() == 0)
        return true;

    // The list's share keeps the object alive while it uploads again.
    auto share = object.getSharedPointer();
    remove (object);
    return upload (table, object, error);
}

// Unlisting may drop the last share and destroy the object, so a caller that goes on using the
// reference must hold a share of its own, as reupload does.
void GraphicsContextObjectUploadManager::remove (GLUploadableObject& object)
{
    object.release();
    const auto entry = find (object);

    if (entry != entries.end())
        unlist (entry);
}

void GraphicsContextObjectUploadManager::updateMemorySize (GLUploadableObject& object)
{
    if (object.getUploadedName() == 0)
        return;

    const auto entry = find (object);

    if (entry != entries.end())
    {
        const auto size = (juce::int64) object.getMemorySize();
        // Adds only the signed difference: with a total of 100, an entry going from 30 to 50 gives
        // 120, and one going from 30 to 10 gives 80.
        total += size - entry->size;
        entry->size = size;
    }
}

void GraphicsContextObjectUploadManager::releaseUnusedObjects()
{
    for (auto entry = entries.begin(); entry != entries.end();)
    {
        // A count of 1 is the list's own share; anything above it means someone else still holds
        // the object.
        if (entry->share.use_count() != 1)
        {
            ++entry;
            continue;
        }

        if (entry->object->getUploadedName() != 0)
            entry->object->release();

        // Taken before unlist erases the entry; the other iterators of a std::list stay valid.
        auto next = std::next (entry);
        unlist (entry);
        entry = next;
    }
}

void GraphicsContextObjectUploadManager::releaseAllObjects()
{
    // The list is emptied and total zeroed before the first release, so a call that comes back
    // into the manager finds nothing listed. The shares go when dropped leaves scope, and objects
    // held elsewhere live on without their GL object.
    auto dropped = std::move (entries);
    entries.clear();
    total = 0;

    for (auto& entry : dropped)
        if (entry.object->getUploadedName() != 0)
            entry.object->release();
}

void GraphicsContextObjectUploadManager::collectMemoryUsage (zek::MemoryBlockDescription& report)
{
    // The former value is put back at the end, so a nested report does not clear the flag for the
    // outer one.
    const auto wasReporting = reporting;
    reporting = true;
    std::vector<zek::MemoryBlockDescription*> groups;

    for (auto& entry : entries)
    {
        auto* group = report.getOrAddChild (entry.object->getUploadedObject().getClassFriendlyName());

        if (std::find (groups.begin(), groups.end(), group) == groups.end())
            groups.push_back (group);

        auto block = std::make_unique<zek::MemoryBlockDescription>();
        entry.share->describeMemory (*block);
        group->addChild (std::move (block));
    }

    reporting = wasReporting;

    // Sizes are summed once per group, after its last block has been added.
    for (auto* group : groups)
        group->updateSizeFromChildren();
}

void GraphicsContextObjectUploadManager::beginFrame (GraphicsFrameNumber)
{
    releaseUnusedObjects();
}

} // namespace graphics
