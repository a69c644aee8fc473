/*
 * Keeps GL copies of memory buffers in step with their sources and lists the GL buffers that hold
 * a GL name. A request looks a memory buffer up by address, creates and uploads a GL buffer when
 * there is none, and otherwise uploads again only if the change count has moved. A deletion notice
 * drops the map entry, directly on the owner thread or through a queue that waits for flush(). The
 * map has no lock and belongs to the owner thread; the queue and the list each have their own
 * lock.
 */
#include "Graphics/OpenGL/GLBufferManager.h"

#include "Graphics/OpenGL/GLBuffer.h"
#include "Zek/Standard/Buffer.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <vector>

namespace graphics
{

//==============================================================================
DeletedCallbackPostponer::DeletedCallbackPostponer() : ownerThread (juce::Thread::getCurrentThreadId()) {}

// Entries still queued are dropped, not delivered: the derived part that implements
// objectDeletedOnOwnerThread is already destroyed here. A derived class that wants them calls
// close() in its own destructor, as GLBufferManager does.
DeletedCallbackPostponer::~DeletedCallbackPostponer()
{
    {
        // A notification in progress on another thread ends before the queue goes.
        const juce::ScopedLock scope (lock);
        pending.clear();
    }

    detachFromAll();
}

void DeletedCallbackPostponer::objectDeleted (zek::Object& object)
{
    if (isOwnerThread())
    {
        objectDeletedOnOwnerThread (&object);
        return;
    }

    if (closed.load())
        return;

    const juce::ScopedLock scope (lock);

    // Tested again under the lock, because close() sets the flag under it: a thread that passed
    // the first test just before cannot add to the queue afterwards.
    if (! closed.load())
        pending.push_back (&object);
}

void DeletedCallbackPostponer::flush()
{
    const juce::ScopedLock scope (lock);

    while (! pending.empty())
    {
        auto* object = pending.front();
        // Removed before the callback, so a nested flush() on this thread, which the re-entrant
        // lock lets in, does not hand the same address over twice.
        pending.pop_front();
        objectDeletedOnOwnerThread (object);
    }
}

void DeletedCallbackPostponer::close()
{
    const juce::ScopedLock scope (lock);
    closed = true;

    if (! pending.empty() && isOwnerThread())
        flush();
}

int DeletedCallbackPostponer::getNumPending() const
{
    const juce::ScopedLock scope (lock);
    return (int) pending.size();
}

//==============================================================================
GLBufferManager::GLBufferManager (GLGraphicsContext& contextToUse) : context (contextToUse)
{
    mirrors.reserve (8);
    mirrors.max_load_factor (1.0f);
}

GLBufferManager::~GLBufferManager()
{
    // Closing here, while the object is still a GLBufferManager, lets deletions queued for the
    // owner thread reach its override; detaching next keeps notices away while the map is emptied.
    close();
    detachFromAll();
    mirrors.clear();
}

std::shared_ptr<GLBuffer> GLBufferManager::getBuffer (zek::Buffer& buffer, const juce::String& name, juce::int64 type,
                                                      juce::int64 usage)
{
    if (auto* adapter = GLBufferAdapter::asGLBufferAdapter (&buffer))
        return adapter->getGLBuffer();

    return getUpToDateBuffer (buffer, name, type, usage);
}

std::shared_ptr<GLBuffer> GLBufferManager::getUpToDateBuffer (zek::Buffer& buffer, const juce::String& name,
                                                              juce::int64 type, juce::int64 usage)
{
    // Noted before the lookup, since a mirror made by this very call already holds the current
    // bytes and needs no second upload.
    const bool existed = mirrors.count (&buffer) != 0;
    auto glBuffer = findOrCreateBuffer (buffer, name, type, usage);

    if (glBuffer != nullptr && existed && glBuffer->getVersion() != buffer.getNumChanges())
    {
        const auto* bytes = buffer.beginRead();
        glBuffer->update (buffer.getSize(), bytes);
        buffer.endRead (bytes);
        glBuffer->setVersion (buffer.getNumChanges());
    }

    return glBuffer;
}

std::shared_ptr<GLBuffer> GLBufferManager::findBuffer (const zek::Buffer& buffer) const
{
    const auto found = mirrors.find (&buffer);
    return found != mirrors.end() ? found->second : nullptr;
}

std::shared_ptr<GLBuffer> GLBufferManager::findOrCreateBuffer (zek::Buffer& buffer, const juce::String& name,
                                                               juce::int64 type, juce::int64 usage)
{
    if (auto found = findBuffer (buffer))
        return found;

    const auto* bytes = buffer.beginRead();
    auto glBuffer = createBuffer (name, buffer.getSize(), bytes, type, usage);
    buffer.endRead (bytes);

    if (glBuffer == nullptr)
        return nullptr;

    glBuffer->setVersion (buffer.getNumChanges());
    // Reached only after a successful allocation, so a failure leaves no entry and the next
    // request tries again.
    setBufferFor (buffer, glBuffer);
    return glBuffer;
}

std::shared_ptr<GLBuffer> GLBufferManager::createBuffer (const juce::String& name, juce::uint64 size, const void* data,
                                                         juce::int64 type, juce::int64 usage)
{
    auto glBuffer = std::make_shared<GLBuffer> (context, *this, name);

    if (! glBuffer->allocate (size, data, type, usage))
        return nullptr;

    return glBuffer;
}

void GLBufferManager::setBufferFor (zek::Buffer& buffer, std::shared_ptr<GLBuffer> glBuffer)
{
    // The key is the buffer's zek::Object address, the same pointer a deletion notice carries; an
    // earlier mirror loses the map's share.
    mirrors[&buffer] = std::move (glBuffer);
    attach (buffer);
}

void GLBufferManager::registerBuffer (GLBuffer& buffer)
{
    const juce::ScopedLock scope (liveLock);
    live.insert (&buffer);
}

void GLBufferManager::unregisterBuffer (GLBuffer& buffer)
{
    const juce::ScopedLock scope (liveLock);
    live.erase (&buffer);
}

int GLBufferManager::getNumLiveBuffers() const
{
    const juce::ScopedLock scope (liveLock);
    return (int) live.size();
}

void GLBufferManager::objectDeletedOnOwnerThread (zek::Object* object)
{
    const auto found = mirrors.find (object);

    if (found == mirrors.end())
        return;

    // The share goes after the entry: a GL buffer released from here may reach the map again.
    auto share = std::move (found->second);
    mirrors.erase (found);
}

void GLBufferManager::releaseAll()
{
    // Moved out first, so the map is already empty and usable when the shares go: releasing a GL
    // buffer can call back into this manager.
    auto dropped = std::move (mirrors);
    mirrors = {};
    mirrors.reserve (8);
    mirrors.max_load_factor (1.0f);
    dropped.clear();
}

void GLBufferManager::describeMemory (zek::MemoryBlockDescription& description)
{
    std::vector<GLBuffer*> listed;

    {
        const juce::ScopedLock scope (liveLock);
        listed.assign (live.begin(), live.end());
    }

    for (auto* buffer : listed)
    {
        auto block = std::make_unique<zek::MemoryBlockDescription>();
        buffer->describeMemory (*block);
        description.addChild (std::move (block));
    }

    description.updateSizeFromChildren();
}

} // namespace graphics
