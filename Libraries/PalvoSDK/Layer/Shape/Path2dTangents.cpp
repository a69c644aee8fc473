/*
 * Holds the two curve choices of a path point's handles and ties each handle's editability to the
 * choice on its own side. The constructor makes both interpolations children of the tangents.
 */
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Path2dTangents::Path2dTangents()
{
    inputInterpolation.setParent (this);
    outputInterpolation.setParent (this);
}

Path2dTangents::~Path2dTangents() = default;

bool Path2dTangents::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& dependencies) const
{
    const auto handleOf = [&] (PathInterpolation& interpolation)
    {
        // Declared before the value is read, so the dependency is registered even when the side is
        // linear and the answer is false. In that case && stops early and the base is not asked.
        dependencies.declareDependency (interpolation);
        return interpolation.getValue() != PathInterpolation::linear && Canvas2dTangent::isVariableEditable (variable, dependencies);
    };

    auto& self = const_cast<Path2dTangents&> (*this);

    if (&variable == &negative)
        return handleOf (self.inputInterpolation);

    if (&variable == &positive)
        return handleOf (self.outputInterpolation);

    return Canvas2dTangent::isVariableEditable (variable, dependencies);
}

PALVO_DEFINE_STATIC_CLASS (Path2dTangents)

Path2dTangentsClass::Path2dTangentsClass()
    : CppClassOf ({ "Canvas2dTangent", false, {},
                    { ZEK_VARIABLE (Path2dTangents, inputInterpolation, "PathInterpolation", false),
                      ZEK_VARIABLE (Path2dTangents, outputInterpolation, "PathInterpolation", false) } })
{
}

} // namespace palvo
