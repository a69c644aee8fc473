/*
 * Adds a scale between the rotation and the anchor of the inherited placement, so that sizes act
 * along the object's own axes. Setting from a matrix decomposes it with glm and falls back on
 * splitMatrix() when glm gives up. The static test is stricter: it takes no fallback, rebuilds the
 * matrix through a temporary placement and compares the two.
 */
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"

#include "PalvoSDK/StaticClass.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace palvo
{

PositionOrientationSize3dPlacement::PositionOrientationSize3dPlacement()
{
    size.setParent (this);
    size.setClass (zek::findClass ("Size3d(Real)"));
    size.linked.setValue (true, zek::Notify::no);
    size.setSize (1.0, 1.0, 1.0);
}

PositionOrientationSize3dPlacement::~PositionOrientationSize3dPlacement() = default;

glm::mat4 PositionOrientationSize3dPlacement::computeMatrix()
{
    // The anchor offset is scaled too: with anchor (1, 0, 0) and size 2 on x, the object's origin
    // lies 2 units from the position.
    return makeTranslation (position) * makeRotation (orientation) * makeScale (size) * makeInverseTranslation (anchor);
}

namespace
{
    struct DecomposedMatrix
    {
        glm::vec3 scale, translation, skew;
        glm::quat rotation;
        glm::vec4 perspective;
        bool decomposed = false;
    };

    /** glm's decomposition of matrix. A matrix it gives up on (a size of 0 on some axis) is split
        column by column instead, since glm leaves its results unset then. */
    DecomposedMatrix decompose (const glm::mat4& matrix)
    {
        DecomposedMatrix d;
        d.decomposed = glm::decompose (matrix, d.scale, d.rotation, d.translation, d.skew, d.perspective);

        if (! d.decomposed)
        {
            glm::mat4 rotation;
            PositionOrientation3dPlacement::splitMatrix (matrix, d.translation, rotation, d.scale);
            d.rotation = glm::quat_cast (glm::mat3 (rotation));
            // The column split measures neither skew nor perspective, so both get the values of a
            // matrix that has none.
            d.skew = glm::vec3 (0.0f);
            d.perspective = glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
        }

        return d;
    }
}

void PositionOrientationSize3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    if (! isFiniteMatrix (matrix))
        return;

    // With the anchor taken back out, the translation is the point where the matrix puts the
    // anchor. Skew and perspective are dropped.
    const auto d = decompose (matrix * makeTranslation (anchor));
    position.setVector (d.translation);
    orientation.setFromQuaternion (d.rotation);

    // What rounding leaves of a unit size is no size of its own.
    const auto offset = d.scale - glm::vec3 (1.0f);

    // The three axes are judged together by squared distance: (1.0005, 1, 1) gives 2.5e-7 and is
    // stored as 1, while (1.002, 1, 1) gives 4e-6 and is kept.
    if (glm::dot (offset, offset) <= 1.0e-6f)
        size.setSize (1.0, 1.0, 1.0);
    else
        size.setSize (d.scale.x, d.scale.y, d.scale.z);
}

bool PositionOrientationSize3dPlacement::isPositionOrientationSizeMatrix (const glm::mat4& matrix)
{
    if (! isFiniteMatrix (matrix))
        return false;

    DecomposedMatrix d;

    // A matrix that glm cannot decompose, such as one with a size of 0, is refused here instead of
    // being split by columns.
    if (! glm::decompose (matrix, d.scale, d.rotation, d.translation, d.skew, d.perspective)
         || glm::length (d.skew) > 1.0e-6f
         || glm::distance (d.perspective, glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f)) > 1.0e-6f)
        return false;

    PositionOrientationSize3dPlacement rebuilt;
    rebuilt.position.setVector (d.translation, zek::Notify::no);
    rebuilt.orientation.setFromQuaternion (d.rotation);
    rebuilt.size.setSize (d.scale.x, d.scale.y, d.scale.z);
    const auto difference = matrix - rebuilt.computeMatrix();

    // The tolerance is on the length of each column's difference, not on single elements: errors
    // of 0.0008 on two elements of a column make about 0.0011 and fail. The last column compares
    // the translation.
    for (int column = 0; column < 4; ++column)
        if (glm::length (difference[column]) > 0.001f)
            return false;

    return true;
}

PALVO_DEFINE_STATIC_CLASS (PositionOrientationSize3dPlacement)

PositionOrientationSize3dPlacementClass::PositionOrientationSize3dPlacementClass()
    : CppClassOf ({ "PositionOrientation3dPlacement", false, {},
                    { ZEK_VARIABLE (PositionOrientationSize3dPlacement, size, "Size3d(Real)", false,
                                    { { "default", "{linked=true,x=1.0,y=1.0,z=1.0}" }, { "oftenAnimated", "true" },
                                      { "calibrable", "true" } }) } })
{
}

} // namespace palvo
