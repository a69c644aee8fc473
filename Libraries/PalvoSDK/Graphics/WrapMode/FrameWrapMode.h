#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    What a texture lookup yields beyond one side of its image: nothing (transparent), a fixed black
    or white, the image repeated or mirrored, its border stretched (edge) or blurred. The value is
    the element's index and the integer the snippets read; elements are stored by name in States:
    never rename them. A new value is transparent.
*/
class FrameWrapMode : public zek::Enumeration
{
public:
    enum : int
    {
        transparent = 0, black, white, repeat, mirroredRepeat, edge, blurredEdge,
        numModes
    };

    explicit FrameWrapMode (juce::int64 initialValue = transparent);

    /** The registered meta-class, null outside the WrapMode library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FrameWrapMode": its seven elements in value order, without labels. */
class FrameWrapModeClass : public zek::EnumerationClassOf<FrameWrapMode, FrameWrapModeClass>
{ public: FrameWrapModeClass(); };

} // namespace palvo
