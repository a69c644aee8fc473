/*
 * Decides when the modifiers and the opacity of a composited layer can be edited, and registers
 * its variables. Under pass-through the opacity rule searches for an animation launched by
 * intensity: in the layer's own banks, then up the parents, then in the main animation. The
 * declarator travels with the search and collects the lists and launch modes it reads; the search
 * ends at the first hit, so nothing after it is declared.
 */
#include "PalvoSDK/Layer/LayerWithTextureModifiers.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"

namespace palvo
{

namespace
{
    bool isLaunchedByIntensity (Animation& animation, zek::VariableDependenciesDeclarator& declarator)
    {
        auto& launchMode = animation.getPlayParameters().launchMode;
        // Declared whatever the mode is, since a later change of it can turn a "no" into a "yes".
        declarator.declareDependency (launchMode);
        const auto mode = launchMode.getValue();
        return mode == AnimationLaunchMode::restartWithIntensity || mode == AnimationLaunchMode::playWithIntensity;
    }

    /** Whether an animation of a bank among element's tools is launched by intensity; whether such a
        bank was met goes to foundBank. Disabled banks are skipped. */
    bool hasBankLaunchedByIntensity (const AnnotatedElement& element, zek::VariableDependenciesDeclarator& declarator, bool& foundBank)
    {
        // Declared before the loop, so an element without banks still depends on its list of
        // tools, where one may be added.
        declarator.declareDependency (const_cast<zek::OwnedVector<Tool>&> (element.tools));

        for (int i = 0; i < element.tools.getNumElements(); ++i)
        {
            auto* bank = dynamic_cast<AnimationBank*> (element.tools.getTypedElement (i));

            if (bank == nullptr || bank->activation.getValue() == zek::ActivationState::inactive)
                continue;

            // Set before the animations are looked at: an empty bank also counts as found and ends
            // the climb of the caller.
            foundBank = true;
            declarator.declareDependency (bank->animations);

            for (int a = 0; a < bank->animations.getNumElements(); ++a)
                if (auto* animation = bank->animations.getTypedElement (a); animation != nullptr && isLaunchedByIntensity (*animation, declarator))
                    return true;
        }

        return false;
    }

    /** Whether some animation of layer is launched by intensity: in the banks of its tools, in those
        of the nearest annotated element above it that has banks, or its main animation. */
    bool isAnimationLaunchedByIntensity (const Layer& layer, zek::VariableDependenciesDeclarator& declarator)
    {
        // Not read afterwards: banks of the layer itself do not stop the climb, only banks above
        // it do. If the parent has none and the grandparent has one without a match, the elements
        // above the grandparent are not asked.
        bool foundBank = false;

        if (hasBankLaunchedByIntensity (layer, declarator, foundBank))
            return true;

        for (auto* above = layer.getParentElement(); above != nullptr; above = above->getParentElement())
        {
            if (auto* annotated = dynamic_cast<AnnotatedElement*> (above))
            {
                bool aboveHasBank = false;

                if (hasBankLaunchedByIntensity (*annotated, declarator, aboveHasBank))
                    return true;

                if (aboveHasBank)
                    break;
            }
        }

        auto* main = getMainAnimation (layer);
        return main != nullptr && isLaunchedByIntensity (*main, declarator);
    }
}

// The start values match the defaults declared in the meta-class below (1.0 and "normal"); change
// both together.
LayerWithTextureModifiers::LayerWithTextureModifiers()
    : opacity (1.0), blendingMode (BlendingMode::normal)
{
    modifiers.setParent (this);
    opacity.setParent (this);
    blendingMode.setParent (this);
}

LayerWithTextureModifiers::~LayerWithTextureModifiers() = default;

bool LayerWithTextureModifiers::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! Layer::isVariableEditable (variable, declarator))
        return false;

    // Compared by address. The blending mode leaves here as editable, so pass-through can be
    // switched off again.
    if (&variable != &modifiers && &variable != &opacity)
        return true;

    // Declared before the early return, so the answer is asked again when pass-through is switched
    // on.
    declarator.declareDependency (const_cast<BlendingMode&> (blendingMode));

    if (! passesThrough())
        return true;

    // For the modifiers the first test fails and no bank is searched or declared.
    return &variable == &opacity && isAnimationLaunchedByIntensity (*this, declarator);
}

PALVO_DEFINE_STATIC_CLASS (LayerWithTextureModifiers)

LayerWithTextureModifiersClass::LayerWithTextureModifiersClass()
    : CppClassOf ({ "Layer", true, { { "mainValue", "\"opacity\"" }, { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (LayerWithTextureModifiers, modifiers, "OwnedVector(TextureModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (LayerWithTextureModifiers, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (LayerWithTextureModifiers, blendingMode, "BlendingMode", false, { { "default", "\"normal\"" } }) } })
{
}

} // namespace palvo
