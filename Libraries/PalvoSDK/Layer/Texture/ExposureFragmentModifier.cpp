/*
 * Shows the variables of a hosted exposure modifier as if they were the fragment modifier's own.
 * The declarations are appended after the inherited ones, and getVariable redirects their indices
 * to the hosted object, so both must keep the same order.
 */
#include "PalvoSDK/Layer/Texture/ExposureFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ExposureFragmentModifier::ExposureFragmentModifier() = default;
ExposureFragmentModifier::~ExposureFragmentModifier() = default;

PALVO_DEFINE_STATIC_CLASS (ExposureFragmentModifier)

ExposureFragmentModifierClass::ExposureFragmentModifierClass()
    : CppClassOf ({ "ColorFragmentModifier(ExposureColorModifier)", false })
{
}

void ExposureFragmentModifierClass::declareVariables (zek::ExecutionContext&)
{
    appendVariableDeclarations ("ExposureColorModifier", 0, -1);
}

zek::Object* ExposureFragmentModifierClass::getVariable (zek::Object& object, int index)
{
    // With two inherited variables, index 3 becomes 1, the hosted object's second variable.
    const auto own = index - getNumInheritedVariables();

    if (own < 0)
        return CppClassOf::getVariable (object, index);

    auto* modifier = dynamic_cast<ExposureFragmentModifier*> (&object);
    auto* hosted = modifier != nullptr ? modifier->getShader() : nullptr;
    return hosted != nullptr && own < hosted->getNumVariables() ? hosted->getVariable (own) : nullptr;
}

} // namespace palvo
