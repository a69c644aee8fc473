#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    The decorated geometry placed by `localMatrix` ("Matrix4d", the identity by default): drawn
    through an embedded HomogeneousVertexModifier carrying the matrix (with the front face inverted
    around the draw when the matrix mirrors), its bounds transformed, rays brought into the
    geometry's space and hits carried back. With the identity it is exactly the decorated geometry.
    Rendering thread.
*/
class HomogeneousTransformGeometry : public DecoratorGeometry
{
public:
    HomogeneousTransformGeometry();
    /** Points at decorated (not owned) with matrix as the local matrix. */
    HomogeneousTransformGeometry (Geometry* decorated, const glm::mat4& matrix);
    ~HomogeneousTransformGeometry() override;

    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    zek::UInt32Buffer* getVertexToPositionIndices (juce::int64& numPositions) override;
    /** The decorated box through `localMatrix`; the zero box without a geometry. */
    Box3d getBoundingBox() override;
    /** The decorated sphere through `localMatrix`; the zero sphere without a geometry. */
    BoundingSphere getBoundingSphere() override;
    /** The segment in the geometry's space (a line passing outside the geometry's ray-hit sphere is
        turned away without asking it); a hit position carried back by `localMatrix`. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** `localMatrix` times the decorated geometry's matrix along its lines. */
    glm::mat4 getMatrixAlongLines (double fraction) override;
    /** The decorated box drawn under `localMatrix` pushed on the renderer's window matrices. */
    void drawBoundingBox (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly) override;
    /** A change of `localMatrix` drops the cached inverse. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    graphics::Matrix4d localMatrix;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The local matrix's inverse and whether it is the identity, recomputed when it changes. */
    void updateCache();

    HomogeneousVertexModifier modifier;
    glm::mat4 cachedMatrix { 1.0f }, cachedInverse { 1.0f };
    bool cachedIdentity = true;
    bool cachedAffine = true;
    bool cacheValid = false;
};

/** The meta-class "HomogeneousTransformGeometry": base "DecoratorGeometry", `localMatrix`, the
    snippet "HomogeneousTransformGeometry.pglsl". */
class HomogeneousTransformGeometryClass : public ShaderClassOf<HomogeneousTransformGeometry, HomogeneousTransformGeometryClass>
{ public: HomogeneousTransformGeometryClass(); };

} // namespace palvo
