#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CustomShaderDynamicVariableVector::CustomShaderDynamicVariableVector()
{
    if (auto* cls = getStaticClass())
        setClass (cls);
}

ElementWithCustomShaderDynamicVariablesInterface* CustomShaderDynamicVariableVector::findOwner() const
{
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* owner = dynamic_cast<ElementWithCustomShaderDynamicVariablesInterface*> (o))
            return owner;

    return nullptr;
}

void CustomShaderDynamicVariableVector::declareDynamicVariables (zek::DynamicVariableDeclarator& declarator)
{
    // A vector outside such an element (a class's default instance, one not placed yet) has nothing
    // to declare.
    if (auto* owner = findOwner())
        owner->declareCustomShaderDynamicVariables (declarator);
}

PALVO_DEFINE_STATIC_CLASS (CustomShaderDynamicVariableVector)

CustomShaderDynamicVariableVectorClass::CustomShaderDynamicVariableVectorClass()
    : CppClassOf ({ "DynamicVariableVector", false })
{
}

} // namespace palvo
