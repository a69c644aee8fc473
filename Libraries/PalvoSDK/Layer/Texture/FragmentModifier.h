#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class Geometry;
class GraphicsRenderer;
class HelpersHost;

//==============================================================================
/**
    An element that changes the fragments of the draws it is pushed for, after their colour shader
    (alpha tests, dashes, clipping, colour changes): its snippet implements `modifyFragment` of the
    interface "FragmentModifier.pglsl", which the blend fragment shaders call for each modifier of
    the renderer's stack, in order. Abstract ("AnnotatedElement"); the kinds of modifiers derive
    from it. An element brackets its draw with pushFragmentModifiers and popFragmentModifiers of
    the same count. Rendering thread, like every element.
*/
class FragmentModifier : public AnnotatedElement
{
public:
    FragmentModifier();
    ~FragmentModifier() override;

    //==============================================================================
    /** Called with the geometry about to be drawn, before the modifier is pushed; nothing here. */
    virtual void prepareForGeometry (Geometry& geometry);
    /** Records this modifier's helpers into host (a graphics renderer or a helpers texture). */
    virtual void addHelpers (HelpersHost& host);

    //==============================================================================
    /** Pushes on renderer, in order, each modifier of modifiers whose activation is active, after
        its prepareForGeometry (geometry) when a geometry is given; answers how many it pushed. */
    static int pushFragmentModifiers (GraphicsRenderer& renderer, zek::OwnedVector<FragmentModifier>& modifiers,
                                      Geometry* geometry);
    /** Pops count modifiers from renderer: the count pushFragmentModifiers answered. */
    static void popFragmentModifiers (GraphicsRenderer& renderer, int count);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FragmentModifier": abstract, base "AnnotatedElement", the interface snippet. */
class FragmentModifierClass : public ShaderClassOf<FragmentModifier, FragmentModifierClass>
{ public: FragmentModifierClass(); };

} // namespace palvo
