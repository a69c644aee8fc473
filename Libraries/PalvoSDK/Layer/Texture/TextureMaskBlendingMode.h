#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    How a texture mask combines with the masks before it in its list: `add` (0, a new value),
    `remove`, `multiply`, `replace`. Each draws its mask with a blending mode of the renderer
    (getRendererBlendingMode). Elements are stored by name in States: never rename them.
*/
class TextureMaskBlendingMode : public zek::Enumeration
{
public:
    enum : int
    {
        add = 0, remove, multiply, replace,
        numModes
    };

    explicit TextureMaskBlendingMode (juce::int64 initialValue = add);

    /** The BlendingMode value a mask of mode is drawn with: linearDodge (12) for add, subtract
        (23) for remove, multiply (5) for multiply, replace (1) for replace and any other value. */
    static juce::int64 getRendererBlendingMode (juce::int64 mode) noexcept;

    /** The registered meta-class, null outside the Texture library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureMaskBlendingMode": its four elements in value order, without labels. */
class TextureMaskBlendingModeClass : public zek::EnumerationClassOf<TextureMaskBlendingMode, TextureMaskBlendingModeClass>
{ public: TextureMaskBlendingModeClass(); };

} // namespace palvo
