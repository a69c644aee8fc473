#pragma once

#include "PalvoSDK/Graphics/WrapMode/FrameWrapMode.h"
#include "Zek/Atomic/Boolean.h"

#include <glm/vec2.hpp>

namespace palvo
{

//==============================================================================
/**
    One FrameWrapMode per end of a texture coordinate's axis: `negative` where the coordinate leaves
    the image below 0, `positive` where it leaves it above 1. While `linked` is true, a change of one
    end (not during a silent update: copy, import, class default) sets the other to the same mode,
    silently, so it links no further. Changing `linked` moves neither end.

    Declared variables, in order: `linked` (Boolean, true), `negative`, `positive` (FrameWrapMode,
    repeat). A change of the object counts as one atomic change. Assigned to an IVector2d, it gives
    the integers the snippets read: (negative, positive).

    Used by one thread at a time, like every object.
*/
class CoordinateWrapModes : public zek::Object
{
public:
    CoordinateWrapModes();
    ~CoordinateWrapModes() override;

    zek::Boolean linked;
    FrameWrapMode negative, positive;

    /** Sets negative, then positive to mode in a silent-update scope: each end signals its change
        when it differs, and nothing links. */
    void setBoth (juce::int64 mode);
    /** The modes as the snippets read them: (negative, positive). */
    glm::ivec2 getShaderModes() const noexcept;

    /** True for an IVector2d target; else as any object. */
    bool isConvertibleTo (zek::Object& target) override;
    /** An IVector2d target takes (negative, positive), each component notified; anything else as
        any object. */
    bool assignTo (zek::Object& target) const override;
    bool areChangesAtomic() const override      { return true; }
    /** Links the two ends (see the class). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The registered meta-class, null outside the WrapMode library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CoordinateWrapModes": base "Object", variables linked (Boolean, default true),
    negative and positive (FrameWrapMode, default "repeat"). */
class CoordinateWrapModesClass : public zek::CppClassOf<CoordinateWrapModes, CoordinateWrapModesClass>
{ public: CoordinateWrapModesClass(); };

} // namespace palvo
