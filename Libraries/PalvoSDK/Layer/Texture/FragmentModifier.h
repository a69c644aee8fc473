#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    An element that changes the fragments of the draws it is pushed for, after their colour shader
    (alpha tests, dashes, clipping, colour changes): its snippet implements `modifyFragment` of the
    interface "FragmentModifier.pglsl", which the blend fragment shaders call for each modifier of
    the renderer's stack, in order. Abstract ("AnnotatedElement"); the kinds of modifiers derive
    from it. Rendering thread, like every element.
*/
class FragmentModifier : public AnnotatedElement
{
public:
    FragmentModifier();
    ~FragmentModifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FragmentModifier": abstract, base "AnnotatedElement", the interface snippet. */
class FragmentModifierClass : public ShaderClassOf<FragmentModifier, FragmentModifierClass>
{ public: FragmentModifierClass(); };

} // namespace palvo
