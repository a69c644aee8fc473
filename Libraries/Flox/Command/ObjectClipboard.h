#pragma once

#include "Zek/Core/State.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zek
{
class Object;
}

namespace flox
{

//==============================================================================
/**
    The clipboard of the copy and paste commands: the States of the objects copied last (each with its
    class expression, so that a paste can create them again). There is one clipboard, made on first use;
    the UI service deletes it when it stops.

    Any thread: the instance is made and deleted under a lock, and its content is read and replaced
    under its own lock. A caller must not keep the reference across the service's stop.
*/
class ObjectClipboard
{
public:
    ~ObjectClipboard();

    /** The clipboard, made on first use. */
    static ObjectClipboard& getInstance();
    /** The clipboard, or null when none has been made since the last deleteInstance. */
    static ObjectClipboard* getInstanceWithoutCreating() noexcept;
    /** Deletes the clipboard and what it holds (nothing when there is none). */
    static void deleteInstance();

    /** Replaces the content with the States of objects (null elements are skipped). */
    void copyObjects (const juce::Array<zek::Object*>& objects);
    /** Replaces the content with states (null handles are skipped). */
    void setStates (const std::vector<zek::StatePtr>& states);
    /** The held States, shared (a paste reads them; they are never changed in place). */
    std::vector<zek::StatePtr> getStates() const;
    /** True when the clipboard holds no State. */
    bool isEmpty() const;
    /** Forgets the content. */
    void clear();

private:
    ObjectClipboard() = default;

    juce::CriticalSection lock;
    std::vector<zek::StatePtr> states;

    JUCE_DECLARE_NON_COPYABLE (ObjectClipboard)
};

} // namespace flox
