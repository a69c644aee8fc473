/*
 * Holds what one shape's shader snippet is told about that shape. The constructor makes the object
 * the parent of its variables, set writes them together, and the meta-class lists the same
 * variables beside the snippet's source.
 */
#include "PalvoSDK/Layer/Shape/ShapeContext.h"

#include "PalvoSDK/StaticClass.h"

#include "ShapeContext.pglsl.h"

namespace palvo
{

ShapeContext::ShapeContext()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &shapeIndex, &numShapes, &shapeEdgePosition, &shapeLength,
                                                                 &overallLength, &distanceType, &maxAbsDistance })
        variable->setParent (this);
}

ShapeContext::~ShapeContext() = default;

// Stores the arguments as they come, without checking one against another. For a list of edge
// lengths 10, 20 and 30, the middle shape is index 1 of 3 with edgePosition 10, length 20 and
// overall 60. The writes happen one by one, so until the last one the object mixes the new shape's
// values with those of the previous shape.
void ShapeContext::set (int index, int count, double edgePosition, double length, double overall, int type, double maxDistance)
{
    shapeIndex.setValue (index);
    numShapes.setValue (count);
    shapeEdgePosition.setValue (edgePosition);
    shapeLength.setValue (length);
    overallLength.setValue (overall);
    distanceType.setValue (type);
    maxAbsDistance.setValue (maxDistance);
}

PALVO_DEFINE_STATIC_CLASS (ShapeContext)

ShapeContextClass::ShapeContextClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ShapeContext),
                     { "Object", false, {},
                       { ZEK_VARIABLE (ShapeContext, shapeIndex, "PositiveInteger", false),
                         ZEK_VARIABLE (ShapeContext, numShapes, "PositiveInteger", false),
                         ZEK_VARIABLE (ShapeContext, shapeEdgePosition, "PositivePixels", false),
                         ZEK_VARIABLE (ShapeContext, shapeLength, "PositivePixels", false),
                         ZEK_VARIABLE (ShapeContext, overallLength, "PositivePixels", false),
                         ZEK_VARIABLE (ShapeContext, distanceType, "PositiveInteger", false),
                         ZEK_VARIABLE (ShapeContext, maxAbsDistance, "PositivePixels", false) } })
{
}

} // namespace palvo
