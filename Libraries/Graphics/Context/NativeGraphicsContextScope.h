#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

#include <juce_core/juce_core.h>

namespace graphics
{

class NativeGraphicsContext;
class NativeGraphicsContextManager;

//==============================================================================
/**
    Makes a native context current on the calling thread for the lifetime of the scope, and puts back
    the one that was current before. Lives on the stack of one thread.

    A null target does nothing. A target already current stays current and is left so. Otherwise the
    previous context is made not current, the target current (and recorded as the thread's context);
    when that fails, the previous context comes back at once. On leaving, the target is made not
    current (unless it was released meanwhile) and the previous one current again when it is still
    alive; else the thread is recorded with no context.
*/
class NativeGraphicsContextScope
{
public:
    NativeGraphicsContextScope (NativeGraphicsContextManager& manager, NativeGraphicsContext* target);
    ~NativeGraphicsContextScope();

    /** Whether the target is current in the scope (also true for a null target). */
    bool hasSucceeded() const noexcept          { return succeeded; }
    /** Whether the target was current already when the scope opened (also true for a null target). */
    bool wasAlreadyCurrent() const noexcept     { return alreadyCurrent; }

private:
    NativeGraphicsContextManager& manager;
    NativeGraphicsContext* previous = nullptr;
    NativeGraphicsContext* target = nullptr;
    bool succeeded = true;
    bool alreadyCurrent = true;

    void restorePrevious();

    JUCE_DECLARE_NON_COPYABLE (NativeGraphicsContextScope)
};

} // namespace graphics
