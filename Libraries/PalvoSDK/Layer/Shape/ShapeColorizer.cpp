/*
 * Holds what a colorizer's shader needs to draw one shape: opacity, shape, context and the
 * anti-aliasing switch. A renderer sets all four together through setDrawnShape before each draw,
 * so no value of the previous shape is left over.
 */
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"

#include "PalvoSDK/StaticClass.h"

#include "ShapeColorizer.pglsl.h"

#include <cmath>

namespace palvo
{

ShapeColorizer::ShapeColorizer()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &shape, &shapeContext, &enableAntiAliasing })
        variable->setParent (this);
}

ShapeColorizer::~ShapeColorizer() = default;

void ShapeColorizer::setDrawnShape (double newOpacity, Shape* newShape, ShapeContext* context, bool antiAliasing)
{
    // The finite test comes first because NaN fails both comparisons of jlimit and would pass
    // through unchanged. An opacity of 1.5 becomes 1, while infinity becomes 0 like NaN.
    opacity.setValue (std::isfinite (newOpacity) ? juce::jlimit (0.0, 1.0, newOpacity) : 0.0, zek::Notify::no);
    shape.set (newShape, false);
    shapeContext.set (context, false);
    enableAntiAliasing.setValue (antiAliasing, zek::Notify::no);
}

PALVO_DEFINE_STATIC_CLASS (ShapeColorizer)

ShapeColorizerClass::ShapeColorizerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ShapeColorizer),
                     { "FragmentColorShader", true, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (ShapeColorizer, opacity, "Percentage", false),
                         ZEK_VARIABLE (ShapeColorizer, shape, "WeakPointer(Shape)", false),
                         ZEK_VARIABLE (ShapeColorizer, shapeContext, "WeakPointer(ShapeContext)", false),
                         ZEK_VARIABLE (ShapeColorizer, enableAntiAliasing, "Boolean", false) } })
{
}

} // namespace palvo
