#pragma once

#include "PalvoSDK/Graphics/Geometry/Geometry.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A geometry that draws nothing: it has no property (its list of properties is empty for its whole
    life), counts no points, lines or triangles, and its draw returns false; every other operation is
    the base's. Stands where a geometry is needed and none is given. Rendering thread.
*/
class DummyGeometry : public Geometry
{
public:
    DummyGeometry();
    ~DummyGeometry() override;

    /** Whether property is in the (empty) list. */
    bool hasProperty (juce::int32 property) override;
    /** Draws nothing: false. */
    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    juce::int64 getNumPoints() override     { return 0; }
    juce::int64 getNumLines() override      { return 0; }
    juce::int64 getNumTriangles() override  { return 0; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::vector<juce::int32> properties;
};

/** The meta-class "DummyGeometry": base "Geometry", not abstract; no attributes of its own. */
class DummyGeometryClass : public zek::CppClassOf<DummyGeometry, DummyGeometryClass>
{ public: DummyGeometryClass(); };

} // namespace palvo
