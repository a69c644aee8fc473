#pragma once

#include "Zek/Core/View.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

namespace zek
{
class Buffer;
class MemoryBlockDescription;
}

namespace graphics
{

class GLBuffer;
class GLGraphicsContext;

//==============================================================================
/**
    Hears of the deletion of observed objects on any thread and hands each to its owner thread (the
    constructing one): at once when the deletion happens there, otherwise queued, in order, until the
    owner calls flush(). After close(), deletions on other threads are dropped.

    A queued pointer is a key only: it is never dereferenced (its object is gone).
*/
class DeletedCallbackPostponer : public zek::View
{
public:
    DeletedCallbackPostponer();
    /** Waits for a notification in progress, then detaches from everything. */
    ~DeletedCallbackPostponer() override;

    /** Hands the queued deletions, oldest first, to objectDeletedOnOwnerThread (owner thread). */
    void flush();
    /** No more deletions from other threads; on the owner thread, what is queued is flushed. */
    void close();

    bool isOwnerThread() const noexcept     { return juce::Thread::getCurrentThreadId() == ownerThread; }
    int getNumPending() const;

    void objectDeleted (zek::Object& object) override;

protected:
    /** object was deleted (the address only: do not read it). Runs on the owner thread. */
    virtual void objectDeletedOnOwnerThread (zek::Object* object) = 0;

private:
    const juce::Thread::ThreadID ownerThread;
    std::atomic<bool> closed { false };
    juce::CriticalSection lock;
    std::deque<zek::Object*> pending;
};

//==============================================================================
/**
    The GL buffers of a graphics context: for every memory buffer drawn or bound in it, the GL buffer
    that mirrors it (refreshed when the memory buffer's change count moved, forgotten when it dies),
    and the list of every GL buffer of the context that has a GL name, for the memory report.

    The mirrors are used on the owner thread (the context's); the list is guarded by a lock of its own,
    because a GL buffer may join or leave it on any thread that drops its last share.
*/
class GLBufferManager : public DeletedCallbackPostponer
{
public:
    explicit GLBufferManager (GLGraphicsContext& context);
    /** Closes, then drops every mirror (GL buffers whose last share it held are released). */
    ~GLBufferManager() override;

    /** The GL buffer of an adapter itself; for another buffer, its up-to-date mirror. */
    std::shared_ptr<GLBuffer> getBuffer (zek::Buffer& buffer, const juce::String& name, juce::int64 type, juce::int64 usage);
    /** The mirror of buffer, made on first request (type and usage fixed then) and updated when the
        buffer's change count differs from the one of its last upload. */
    std::shared_ptr<GLBuffer> getUpToDateBuffer (zek::Buffer& buffer, const juce::String& name, juce::int64 type,
                                                 juce::int64 usage);
    std::shared_ptr<GLBuffer> findBuffer (const zek::Buffer& buffer) const;
    /** The mirror, or a new one made from the buffer's current bytes. */
    std::shared_ptr<GLBuffer> findOrCreateBuffer (zek::Buffer& buffer, const juce::String& name, juce::int64 type,
                                                  juce::int64 usage);
    /** A new allocated GL buffer of this manager's context; empty when it cannot be made. */
    std::shared_ptr<GLBuffer> createBuffer (const juce::String& name, juce::uint64 size, const void* data,
                                            juce::int64 type, juce::int64 usage);
    /** Makes glBuffer the mirror of buffer and observes buffer. */
    void setBufferFor (zek::Buffer& buffer, std::shared_ptr<GLBuffer> glBuffer);

    /** Called by GL buffers when they get and lose their GL name. */
    void registerBuffer (GLBuffer& buffer);
    void unregisterBuffer (GLBuffer& buffer);
    int getNumLiveBuffers() const;
    int getNumMirrors() const noexcept          { return (int) mirrors.size(); }

    /** Forgets the mirror of object (a memory buffer that died or that the context forgets). */
    void objectDeletedOnOwnerThread (zek::Object* object) override;
    /** Forgets every mirror. */
    void releaseAll();
    /** One sub-block per listed GL buffer; description's size becomes their sum. */
    void describeMemory (zek::MemoryBlockDescription& description);

private:
    GLGraphicsContext& context;
    juce::CriticalSection liveLock;
    std::set<GLBuffer*> live;
    std::unordered_map<const zek::Object*, std::shared_ptr<GLBuffer>> mirrors;

    JUCE_DECLARE_NON_COPYABLE (GLBufferManager)
};

} // namespace graphics
