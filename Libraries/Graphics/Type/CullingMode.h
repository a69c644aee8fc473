#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** Which faces are culled.
    A new value holds none. The values are stored in documents: never renumbered. */
class CullingMode : public zek::Enumeration
{
public:
    enum : int { none = 0, back, front };
    explicit CullingMode (juce::int64 initialValue = none);

    /** The OpenGL cull face of value: GL_BACK for back, GL_FRONT for front, 0 (culling disabled) otherwise. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }

    /** Whether value enables GL_CULL_FACE: back and front do, none does not. */
    static bool enablesCulling (juce::int64 value) noexcept     { return value == back || value == front; }
};

/** The meta-class "CullingMode"; its elements carry their names only (no captions). */
class CullingModeClass : public zek::EnumerationClassOf<CullingMode, CullingModeClass>
{
public:
    CullingModeClass();
};

} // namespace graphics
