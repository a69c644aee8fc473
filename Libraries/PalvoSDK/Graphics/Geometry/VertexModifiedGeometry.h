#pragma once

#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    The decorated geometry drawn through a vertex modifier: `modifier` ("WeakPointer(VertexModifier)",
    not owned) is pushed on the renderer around the decorated draw, and the geometry gains the one
    property that the modifier's class names in its class attribute "geometryProperty" (looking
    through an "ApplyTextureMaskVertexModifier" to the modifier it wraps). Everything else is the
    decorator's. Rendering thread.
*/
class VertexModifiedGeometry : public DecoratorGeometry
{
public:
    VertexModifiedGeometry();
    /** Points at decorated and at vertexModifier (neither owned; either may be null). */
    VertexModifiedGeometry (Geometry* decorated, VertexModifier* vertexModifier);
    ~VertexModifiedGeometry() override;

    /** True for the property the modifier's class declares, otherwise the decorator's answer. */
    bool hasProperty (juce::int32 property) override;
    /** Pushes the modifier (when set) around the decorated draw; the decorated draw's result. */
    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    /** The decorated geometry's indices (null and 0 without one). */
    zek::UInt32Buffer* getVertexToPositionIndices (juce::int64& numPositions) override;

    zek::WeakPointer<VertexModifier> modifier;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VertexModifiedGeometry": base "DecoratorGeometry", `modifier`, the snippet
    "VertexModifiedGeometry.pglsl". */
class VertexModifiedGeometryClass : public ShaderClassOf<VertexModifiedGeometry, VertexModifiedGeometryClass>
{ public: VertexModifiedGeometryClass(); };

} // namespace palvo
