#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

#include "HomogeneousTransformGeometry.pglsl.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace palvo
{

namespace
{
    /** Whether the line through segment passes so far from the sphere's centre that no point within
        the radius lies on it, even allowing for the rounding of the segment's coordinates (their
        transform, and the geometry's own arithmetic on them). In double, with no division: a
        segment of no length, or with an undefined or infinite coordinate, never passes outside. */
    bool linePassesOutside (const FloatSegment3d& segment, const BoundingSphere& sphere) noexcept
    {
        const glm::dvec3 start (segment.start), centre (sphere.centre);
        const auto direction = glm::dvec3 (segment.end) - start;
        const auto toCentre = centre - start;

        // |toCentre x direction| is the line's distance from the centre times |direction|.
        const auto across = glm::cross (toCentre, direction);
        const auto magnitude = std::abs (toCentre.x) + std::abs (toCentre.y) + std::abs (toCentre.z)
                                 + std::abs (centre.x) + std::abs (centre.y) + std::abs (centre.z);
        const auto reach = (double) sphere.radius + 1.0e-4 * magnitude;

        return glm::dot (across, across) > reach * reach * glm::dot (direction, direction);
    }
}

HomogeneousTransformGeometry::HomogeneousTransformGeometry()
{
    localMatrix.setParent (this);
}

HomogeneousTransformGeometry::HomogeneousTransformGeometry (Geometry* decorated, const glm::mat4& matrix)
    : DecoratorGeometry (decorated), localMatrix (matrix)
{
    localMatrix.setParent (this);
}

HomogeneousTransformGeometry::~HomogeneousTransformGeometry() = default;

bool HomogeneousTransformGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    const bool transformed = ! localMatrix.isIdentity();
    bool inverted = false;

    if (transformed)
    {
        modifier.matrix.setMatrix (localMatrix.getMatrix());

        // A mirroring matrix turns the winding of every triangle around.
        if (localMatrix.hasNegativeDeterminant())
        {
            renderer.invertFrontFace();
            inverted = true;
        }

        renderer.pushVertexModifier (modifier);
    }

    const auto drawn = DecoratorGeometry::draw (renderer, geometryType, instances);

    if (transformed)
        renderer.popVertexModifier();

    if (inverted)
        renderer.invertFrontFace();

    return drawn;
}

void HomogeneousTransformGeometry::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &localMatrix)
        cacheValid = false;

    DecoratorGeometry::variableChanged (variable, changedObject);
}

zek::UInt32Buffer* HomogeneousTransformGeometry::getVertexToPositionIndices (juce::int64& numPositions)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getVertexToPositionIndices (numPositions);
    }

    return Geometry::getVertexToPositionIndices (numPositions);
}

Box3d HomogeneousTransformGeometry::getBoundingBox()
{
    if (getDecoratedGeometry() == nullptr)
        return DecoratorGeometry::getBoundingBox();

    auto box = DecoratorGeometry::getBoundingBox();
    box.transform (localMatrix.getMatrix());
    return box;
}

BoundingSphere HomogeneousTransformGeometry::getBoundingSphere()
{
    if (getDecoratedGeometry() == nullptr)
        return DecoratorGeometry::getBoundingSphere();

    auto sphere = DecoratorGeometry::getBoundingSphere();
    sphere.transform (localMatrix.getMatrix());
    return sphere;
}

void HomogeneousTransformGeometry::updateCache()
{
    if (cacheValid)
        return;

    cachedMatrix = localMatrix.getMatrix();
    cachedInverse = glm::inverse (cachedMatrix);
    cachedIdentity = localMatrix.isIdentity();
    cachedAffine = cachedMatrix[0][3] == 0.0f && cachedMatrix[1][3] == 0.0f && cachedMatrix[2][3] == 0.0f && cachedMatrix[3][3] == 1.0f;
    cacheValid = true;
}

bool HomogeneousTransformGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    auto* decorated = getDecoratedGeometry();

    if (decorated == nullptr)
        return false;

    updateCache();
    ForwardingScope scope (*this);

    if (cachedIdentity)
        return decorated->rayHitTest (segment, position);

    // The segment's ends through the inverse, as inverseTransformSegment3d does, with the inverse
    // kept from one test to the next; an affine matrix needs no divide.
    const auto toLocal = [this] (const glm::vec3& p)
    {
        return cachedAffine ? glm::vec3 (cachedInverse * glm::vec4 (p, 1.0f)) : transformPoint3d (p, cachedInverse);
    };

    const FloatSegment3d local (toLocal (segment.start), toLocal (segment.end));

    // Most rays through a transformed mesh pass it by: a line outside the sphere the geometry's hits
    // lie in is turned away here, for the price of a few products, before the geometry's own test.
    BoundingSphere hitSphere;

    if (decorated->getRayHitSphere (hitSphere) && linePassesOutside (local, hitSphere))
        return false;

    glm::vec3 localPosition;

    if (! decorated->rayHitTest (local, localPosition))
        return false;

    position = transformPoint3d (localPosition, cachedMatrix);
    return true;
}

glm::mat4 HomogeneousTransformGeometry::getMatrixAlongLines (double fraction)
{
    return localMatrix.getMatrix() * DecoratorGeometry::getMatrixAlongLines (fraction);
}

void HomogeneousTransformGeometry::drawBoundingBox (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        renderer.pushWindowMatrix (localMatrix.getMatrix());
        g->drawBoundingBox (renderer, colour, cornersOnly);
        renderer.popWindowMatrix();
    }
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (HomogeneousTransformGeometry)

HomogeneousTransformGeometryClass::HomogeneousTransformGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HomogeneousTransformGeometry),
                     { "DecoratorGeometry", false, {},
                       { ZEK_VARIABLE (HomogeneousTransformGeometry, localMatrix, "Matrix4d", false) } })
{
}

} // namespace palvo
