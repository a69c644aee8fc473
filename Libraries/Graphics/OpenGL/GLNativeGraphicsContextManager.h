#pragma once

#include "Graphics/Context/NativeGraphicsContextManager.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace zek
{
class ExecutionContext;
}

namespace graphics
{

//==============================================================================
/**
    The part of an OpenGL native-context manager that no platform changes: the table of which native
    context is current on which thread, and the registry of the manager's live contexts. Platform
    managers derive from it and make the contexts.

    Every native context registers itself with its manager when it is constructed and unregisters when
    it is destroyed (registerContext / unregisterContext), so isContextAlive answers for any pointer,
    also one already deleted. Every operation may be called from any thread.
*/
class GLNativeGraphicsContextManager : public NativeGraphicsContextManager
{
public:
    GLNativeGraphicsContextManager();
    ~GLNativeGraphicsContextManager() override;

    /** Deletes the root and the pool and makes them again, reporting into context (the window
        asks for it when it has to recreate the main window's context on another configuration). */
    virtual void reset (zek::ExecutionContext& context) = 0;

    /** Under the write lock: the calling thread's entry takes context, or goes when context is null;
        a thread without an entry gets one (a null context adds nothing). */
    void setThreadCurrentContext (NativeGraphicsContext* context) override;
    /** Under the read lock: the context recorded for the calling thread, or null. */
    NativeGraphicsContext* getThreadCurrentContext() override;
    /** Whether context is registered (constructed and not yet destroyed). */
    bool isContextAlive (NativeGraphicsContext* context) override;

    /** Called by a native context's constructor: appends it to the registry. */
    void registerContext (NativeGraphicsContext& context);
    /** Called by a native context's destructor: removes its first entry. */
    void unregisterContext (NativeGraphicsContext& context);

    /** The live contexts, in order of construction (a copy taken under the registry lock). */
    std::vector<NativeGraphicsContext*> getRegisteredContexts() const;

private:
    std::vector<std::pair<juce::Thread::ThreadID, NativeGraphicsContext*>> threadTable;
    juce::ReadWriteLock threadTableLock;
    std::vector<NativeGraphicsContext*> registeredContexts;
    juce::CriticalSection registryLock;

    JUCE_DECLARE_NON_COPYABLE (GLNativeGraphicsContextManager)
};

} // namespace graphics
