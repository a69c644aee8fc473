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
    after `anchor` and `size`: reading or writing them reaches the PlaneGeometry it owns. Its local
    matrix scales the unit plane to `size` (metres, x by width, z by height) with the point at the
    `anchor` fractions of its parameters at the origin: (0.5, 0.5), the default, centres it. It names
    the points of a grid over the sized plane. Rendering thread.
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

    /** Scale by (width, 1, height) times the translation by (0.5 - anchor x, 0, 0.5 - anchor y). */
    glm::mat4 getLocalMatrix() const override;

    bool hasNamedPoints() const override                        { return true; }
    /** 1 × 1: the four corners. */
    Precision2d* createNamedPointsPrecision() const override;
    /** The (x + 1) × (y + 1) points of a grid over the sized plane, the anchor left out, columns
        outer: lettered "Point A"... up to 26 points, else "Point i, j". */
    void getNamedPoints (const Precision2d& precision, std::vector<GeometryNamedPoint>& points) override;

    /** Notes whether the stored generator is of version 0, whose "anchor" was a 3D position. */
    bool load (zek::ObjectImporter& importer) override;
    /** A version-0 "anchor" (x, y, z) becomes the 2D anchor (x + 0.5, z + 0.5), with a warning when
        its y was not 0. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** `size` and `anchor` recompute the transform matrix at once. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool loadingVersion0 = false;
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
