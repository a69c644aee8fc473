#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class Geometry;
class GeometryModifier;
class HelpersHost;
class GraphicsRenderer;

//==============================================================================
/**
    The element that makes the geometry a geometry layer draws: what a concrete generator makes
    (getGeneratedGeometry), changed by its `modifiers` ("OwnedVector(GeometryModifier)", the active
    ones, in order) and moved by its own `placement` ("OwnedPointer(Placement3d)", none by default).
    Hit tests answer from the modified geometry under the placement. The content of ".3dg"
    documents. Abstract. Rendering thread.
*/
class GeometryGenerator : public AnnotatedElement,
                          public GeometryBasedHitTestable
{
public:
    GeometryGenerator();
    ~GeometryGenerator() override;

    zek::OwnedVector<GeometryModifier> modifiers;
    zek::OwnedPointer<Placement3d> placement;

    /** Registers the generator, then the helpers of its active modifiers. */
    virtual void collectHelpers (HelpersHost& host);

    /** What the generator makes, before its modifiers and its placement; owned by the generator,
        null when it makes nothing. */
    virtual Geometry* getGeneratedGeometry() = 0;

    /** The generated geometry through every active modifier in order, then placed by `placement`
        when one is set: owned by the generator and its modifiers, valid until the next call or until
        one of them changes. Null when nothing is generated. */
    Geometry* getGeometry();
    /** The generator's geometry for one rendering with renderer, after its modifiers; null when
        nothing is generated or a modifier refuses the geometry. */
    Geometry* generateGeometry (GraphicsRenderer& renderer);
    /** The generated geometry through the active modifiers, with the placement's matrix. */
    Geometry* getGeometry (glm::mat4& placementMatrix) override;

    /** The placement's matrix; the identity without a placement. */
    glm::mat4 getPlacementMatrix();

    static zek::Class* getStaticClass() noexcept;

private:
    Geometry* getModifiedGeometry();

    HomogeneousTransformGeometry placedGeometry;
};

/** The meta-class "GeometryGenerator" ("3D Generator", documents ".3dg"): abstract, base
    "AnnotatedElement"; modifiers (showAtBottom), placement (parametersSection). */
class GeometryGeneratorClass : public zek::CppClassOf<GeometryGenerator, GeometryGeneratorClass>
{ public: GeometryGeneratorClass(); };

} // namespace palvo
