/*
 * Gives fragment modifiers their default behaviour and brackets a draw with them. A caller pushes
 * the active modifiers of a list onto the renderer, keeps the count it gets back, draws, and then
 * pops that same count, which returns the renderer's stack to its earlier depth.
 */
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

#include "FragmentModifier.pglsl.h"

namespace palvo
{

FragmentModifier::FragmentModifier() = default;
FragmentModifier::~FragmentModifier() = default;

void FragmentModifier::prepareForGeometry (Geometry&)
{
}

void FragmentModifier::addHelpers (HelpersHost& host)
{
    host.addHelper (*this);
}

int FragmentModifier::pushFragmentModifiers (GraphicsRenderer& renderer, zek::OwnedVector<FragmentModifier>& modifiers,
                                             Geometry* geometry)
{
    // The count can be smaller than the list: with three modifiers of which one is inactive the
    // answer is 2, and popping 3 would also remove an entry this call did not push.
    int pushed = 0;

    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        if (modifier == nullptr || modifier->activation.getValue() != zek::ActivationState::active)
            continue;

        if (geometry != nullptr)
            modifier->prepareForGeometry (*geometry);

        renderer.pushFragmentModifier (*modifier);
        ++pushed;
    }

    return pushed;
}

void FragmentModifier::popFragmentModifiers (GraphicsRenderer& renderer, int count)
{
    for (int i = 0; i < count; ++i)
        renderer.popFragmentModifier();
}

PALVO_DEFINE_STATIC_CLASS (FragmentModifier)

FragmentModifierClass::FragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FragmentModifier), { "AnnotatedElement", true })
{
}

} // namespace palvo
