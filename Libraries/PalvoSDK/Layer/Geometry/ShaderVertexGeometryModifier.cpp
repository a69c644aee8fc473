/*
 * Offers a hosted vertex modifier for a geometry and lets the masks held in the object's variables
 * examine that geometry on the way. The masks are found by scanning the declared variables in
 * `preload`, which therefore has to run before `getVertexModifier` for them to be asked.
 */
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Link.h"

namespace palvo
{

ShaderVertexGeometryModifier::ShaderVertexGeometryModifier() = default;
ShaderVertexGeometryModifier::~ShaderVertexGeometryModifier() = default;

bool ShaderVertexGeometryModifier::preload()
{
    // Filling only an empty list keeps a second preload from entering every mask twice.
    if (maskVariables.empty())
    {
        auto* maskClass = GeometryMask::getStaticClass();

        // The target class is compared for identity, so a pointer declared for a subclass of
        // GeometryMask is not listed.
        for (int i = 0; i < getNumVariables(); ++i)
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (getVariable (i)); pointer != nullptr && pointer->getTargetClass() == maskClass)
                maskVariables.push_back (pointer);
    }

    return true;
}

VertexModifier* ShaderVertexGeometryModifier::getVertexModifier (Geometry& geometry)
{
    // The list holds the pointers, not the masks, so a mask replaced after preload is picked up
    // here; an empty pointer is skipped.
    for (auto* variable : maskVariables)
        if (auto* mask = dynamic_cast<GeometryMask*> (variable->get()); mask != nullptr && isActiveElement (*mask))
            mask->isSatisfiedBy (geometry);

    return getShader();
}

PALVO_DEFINE_STATIC_CLASS (ShaderVertexGeometryModifier)

ShaderVertexGeometryModifierClass::ShaderVertexGeometryModifierClass() : CppClassOf ({ "VertexGeometryModifier", true }) {}

ShaderVertexGeometryModifierClassGenerator::ShaderVertexGeometryModifierClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ShaderVertexGeometryModifier::getStaticClass(); },
                                          [] () -> zek::Object* { return new ShaderVertexGeometryModifier(); },
                                          {}, {} })
{
}

} // namespace palvo
