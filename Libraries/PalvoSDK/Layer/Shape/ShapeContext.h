#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    What a renderer tells a shape about the shape it colours, as the struct `ShapeContext` of
    "ShapeContext.pglsl": `shapeIndex` of `numShapes` ("PositiveInteger"), where its edge starts
    along the edge of the whole list (`shapeEdgePosition`, the edge lengths of the shapes before it),
    its own and the list's edge lengths (`shapeLength`, `overallLength`), which distances it wants
    (`distanceType` 0 positive, 1 negative, 2 signed) and how far they reach (`maxAbsDistance`);
    lengths and distances in pixels ("PositivePixels"), all 0 when new. The snippet's `edgeThickness`
    has no variable: unbound, it is 0. Rendering thread.
*/
class ShapeContext : public zek::Object
{
public:
    ShapeContext();
    ~ShapeContext() override;

    /** Sets every variable, each with change notification when it changes. */
    void set (int index, int count, double edgePosition, double length, double overall, int type, double maxDistance);

    zek::PositiveInteger shapeIndex;
    zek::PositiveInteger numShapes;
    zek::PositivePixels shapeEdgePosition;
    zek::PositivePixels shapeLength;
    zek::PositivePixels overallLength;
    zek::PositiveInteger distanceType;
    zek::PositivePixels maxAbsDistance;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShapeContext": base "Object", the snippet "ShapeContext.pglsl", its seven
    variables in the order above. */
class ShapeContextClass : public ShaderClassOf<ShapeContext, ShapeContextClass>
{ public: ShapeContextClass(); };

} // namespace palvo
