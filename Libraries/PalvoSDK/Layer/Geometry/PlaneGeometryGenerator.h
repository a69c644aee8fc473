#pragma once

#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Size2d.h"

namespace palvo
{

class PlaneGeometry;

//==============================================================================
/**
    A "ParametricGeometryGenerator(PlaneGeometry)" that shows the plane's variables as its own,
    after `anchor` and `size`: reading or writing them reaches the PlaneGeometry it owns. The plane
    is scaled to `size` (metres, x by width, z by height) with the point at the `anchor` fractions of
    its texture coordinates at the origin: (0.5, 0.5), the default, centres it. Rendering thread.
*/
class PlaneGeometryGenerator : public ParametricGeometryGenerator
{
public:
    PlaneGeometryGenerator();
    ~PlaneGeometryGenerator() override;

    Canvas2dPosition anchor;
    Size2d size;

    /** The plane it owns (made on first use); null only while the geometry library is not built. */
    PlaneGeometry* getPlane();
    /** The matrix that sizes and anchors the unit plane. */
    glm::mat4 getPlaneMatrix() const;

    /** The plane under the matrix of `anchor` and `size`. */
    Geometry* getGeneratedGeometry() override;

    static zek::Class* getStaticClass() noexcept;

private:
    HomogeneousTransformGeometry sizedPlane;
};

/** The meta-class "PlaneGeometryGenerator" (class version 1): base
    "ParametricGeometryGenerator(PlaneGeometry)"; anchor (Canvas2dPosition, {x=0.5, y=0.5}), size
    (Size2d(PositiveMeters), 1 × 1 linked, oftenAnimated), then the declarations of the class named
    by "geometry", whose variables are those of the owned plane. */
class PlaneGeometryGeneratorClass : public zek::CppClassOf<PlaneGeometryGenerator, PlaneGeometryGeneratorClass>
{
public:
    PlaneGeometryGeneratorClass();

    int getVersion() const override                 { return 1; }
    juce::String getDescription (const juce::String& language) const override;
    void declareVariables (zek::ExecutionContext& context) override;
    zek::Object* getVariable (zek::Object& object, int index) override;
};

} // namespace palvo
