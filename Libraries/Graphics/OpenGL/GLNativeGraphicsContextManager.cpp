/*
 * Keeps two tables of native contexts: the one current on each thread, and those that exist. Each
 * table has its own lock, and no method here holds both at once, so there is no lock order to
 * respect. Both tables store plain pointers, so a context has to be unregistered before its memory
 * goes; that step clears it from both.
 */
#include "Graphics/OpenGL/GLNativeGraphicsContextManager.h"

#include <algorithm>

namespace graphics
{

GLNativeGraphicsContextManager::GLNativeGraphicsContextManager() = default;
GLNativeGraphicsContextManager::~GLNativeGraphicsContextManager() = default;

void GLNativeGraphicsContextManager::setThreadCurrentContext (NativeGraphicsContext* context)
{
    const auto thread = juce::Thread::getCurrentThreadId();
    const juce::ScopedWriteLock lock (threadTableLock);

    // The search and the insertion below run under one write lock, so a thread has at most one
    // entry and the first match is the only one.
    auto entry = std::find_if (threadTable.begin(), threadTable.end(),
                               [thread] (const auto& pair) { return pair.first == thread; });

    if (entry != threadTable.end())
    {
        if (context != nullptr)
            entry->second = context;
        else
            threadTable.erase (entry);
    }
    else if (context != nullptr)
    {
        threadTable.emplace_back (thread, context);
    }
}

NativeGraphicsContext* GLNativeGraphicsContextManager::getThreadCurrentContext()
{
    const auto thread = juce::Thread::getCurrentThreadId();
    const juce::ScopedReadLock lock (threadTableLock);

    for (const auto& pair : threadTable)
        if (pair.first == thread)
            return pair.second;

    return nullptr;
}

bool GLNativeGraphicsContextManager::isContextAlive (NativeGraphicsContext* context)
{
    const juce::ScopedLock lock (registryLock);
    // Only pointer values are compared, so a new context at the address of a deleted one answers
    // true.
    return std::find (registeredContexts.begin(), registeredContexts.end(), context) != registeredContexts.end();
}

void GLNativeGraphicsContextManager::registerContext (NativeGraphicsContext& context)
{
    const juce::ScopedLock lock (registryLock);
    registeredContexts.push_back (&context);
}

void GLNativeGraphicsContextManager::unregisterContext (NativeGraphicsContext& context)
{
    {
        const juce::ScopedLock lock (registryLock);
        auto entry = std::find (registeredContexts.begin(), registeredContexts.end(), &context);

        // A context that was not registered leaves the registry as it is.
        if (entry != registeredContexts.end())
            registeredContexts.erase (entry);
    }

    // A thread that still names the context as its current one would hand out a dangling table.
    const juce::ScopedWriteLock lock (threadTableLock);
    threadTable.erase (std::remove_if (threadTable.begin(), threadTable.end(),
                                       [&context] (const auto& pair) { return pair.second == &context; }),
                       threadTable.end());
}

std::vector<NativeGraphicsContext*> GLNativeGraphicsContextManager::getRegisteredContexts() const
{
    // The copy outlives this lock, so a context in it can be destroyed before the caller uses it.
    const juce::ScopedLock lock (registryLock);
    return registeredContexts;
}

} // namespace graphics
