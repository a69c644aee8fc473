/*
 * Maps 2D points and keeps a lazily built inverse for each transform. getInverse creates the
 * inverse object, from the class that getInverseClass names or else from the inverted getMatrix,
 * and variableChanged marks it stale so that computeInverse refreshes a class-made one on the next
 * request. Homogeneous2dTransform overrides these hooks on top of a single 3 × 3 matrix, while the
 * base class derives a matrix from four mapped corners.
 */
#include "PalvoSDK/Graphics/Transform2d.h"

#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Homography.h"
#include "Zek/Core/State.h"
#include "Zek/Core/AttributesHost.h"

#include "Homogeneous2dTransform.pglsl.h"
#include "Transform2d.pglsl.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <cmath>
#include <limits>

namespace palvo
{

Transform2d::Transform2d() = default;
Transform2d::~Transform2d() = default;

// Not const, unlike transformPoint, because asking for the inverse may create or refresh the
// cached object.
bool Transform2d::inverseTransformPoint (const glm::vec2& point, glm::vec2& result)
{
    return getInverse()->transformPoint (point, result);
}

bool Transform2d::transformPoint (const glm::vec2&, glm::vec2&) const
{
    return false;
}

glm::mat4 Transform2d::getMatrix() const
{
    const auto corner = [this] (glm::vec2 point)
    {
        glm::vec2 image (0.0f);
        return transformPoint (point, image) ? image : glm::vec2 (0.0f);
    };

    return matrix3dToMatrix4d (computeHomographyFromQuad (corner ({ 0.0f, 0.0f }), corner ({ 1.0f, 0.0f }),
                                                          corner ({ 1.0f, 1.0f }), corner ({ 0.0f, 1.0f })));
}

zek::Class* Transform2d::getInverseClass() const
{
    return nullptr;
}

void Transform2d::computeInverse (Transform2d&) const
{
}

std::shared_ptr<Transform2d> Transform2d::getInverse()
{
    auto* inverseClass = getInverseClass();

    if (inverse == nullptr)
    {
        if (inverseClass != nullptr)
        {
            std::unique_ptr<zek::Object> made (inverseClass->createObject());

            if (auto* madeTransform = dynamic_cast<Transform2d*> (made.get()))
            {
                // Ownership is given up only after the cast has succeeded; an object of another
                // type stays with the unique pointer and is deleted at the end of the block.
                made.release();
                inverse.reset (madeTransform);
            }
        }

        // A transform with no class of its own for its inverse (or whose class made no transform)
        // is inverted once through its matrix.
        if (inverse == nullptr)
        {
            // The matrix inverse made below is already complete, and computeInverse expects an
            // instance of the named class, so the refresh step further down must be skipped in
            // this call.
            inverseClass = nullptr;
            inverse = std::make_shared<Homogeneous2dTransform> (matrix4dToMatrix3d (glm::inverse (getMatrix())));
        }
    }

    // The flag starts out true, so a newly created class instance is filled in the same call.
    // Later refreshes write into that same object, and callers still holding the shared pointer
    // see the new values.
    if (inverseStale)
    {
        if (inverseClass != nullptr)
            computeInverse (*inverse);

        inverseStale = false;
    }

    return inverse;
}

glm::vec2 Transform2d::getAxisScales() const
{
    const auto image = [this] (glm::vec2 point)
    {
        glm::vec2 moved (0.0f);
        return transformPoint (point, moved) ? moved : glm::vec2 (0.0f);
    };

    // Subtracting the image of the origin removes any translation: scales 2 and 3 with an offset
    // of (5, 7) send (1, 0) to (7, 7) and (0, 1) to (5, 10), which gives lengths 2 and 3.
    const auto origin = image ({ 0.0f, 0.0f });
    return { glm::length (image ({ 1.0f, 0.0f }) - origin), glm::length (image ({ 0.0f, 1.0f }) - origin) };
}

bool Transform2d::isIdentity() const
{
    // The comparison is exact, without a tolerance, so an element that is off by rounding already
    // makes this false.
    return getMatrix() == glm::mat4 (1.0f);
}

void Transform2d::variableChanged (zek::Object& variable, zek::Object&)
{
    auto* declaration = variable.getDeclaration();

    // A variable without a declaration counts as writable, so the inverse is recomputed rather
    // than left out of date.
    if (declaration == nullptr || ! declaration->isReadOnly())
        inverseStale = true;
}

//==============================================================================
Homogeneous2dTransform::Homogeneous2dTransform()
{
    matrix.setParent (this);
}

Homogeneous2dTransform::Homogeneous2dTransform (const glm::mat3& m)
    : matrix (m)
{
    matrix.setParent (this);
}

bool Homogeneous2dTransform::transformPoint (const glm::vec2& point, glm::vec2& result) const
{
    // The third coordinate is the projective divisor: a product of (4, 2, 2) gives the point (2,
    // 1). A divisor of 0 gives infinity or NaN, which the test below turns into false before
    // result is written.
    const auto p = matrix.getMatrix() * glm::vec3 (point, 1.0f);
    const auto projected = glm::vec2 (p.x, p.y) / p.z;

    // A point sent to infinity (or a matrix of non-finite numbers, the inverse of a singular one)
    // has no image: saying so keeps a caller from placing something at NaN.
    if (! std::isfinite (projected.x) || ! std::isfinite (projected.y))
        return false;

    result = projected;
    return true;
}

glm::mat4 Homogeneous2dTransform::getMatrix() const
{
    return matrix3dToMatrix4d (matrix.getMatrix());
}

// The inverse has this same class and builds its own inverse only when asked, so creating one does
// not recurse.
zek::Class* Homogeneous2dTransform::getInverseClass() const
{
    return getStaticClass();
}

void Homogeneous2dTransform::computeInverse (Transform2d& target) const
{
    auto* inverseTransform = dynamic_cast<Homogeneous2dTransform*> (&target);

    if (inverseTransform == nullptr)
    {
        jassertfalse;   // computeInverse is given the instance of getInverseClass() that getInverse made
        return;
    }

    const auto& m = matrix.getMatrix();
    // Scales of 2 and 4 give a determinant of 8 and an inverse with scales 0.5 and 0.25. With a
    // determinant of 0 the target is filled with NaN, so its transformPoint returns false for
    // every point.
    const auto determinant = glm::determinant (m);

    // A singular matrix has no inverse: the inverse maps nothing (every image is non-finite), rather
    // than keeping the inverse of an earlier matrix.
    if (determinant == 0.0f || ! std::isfinite (determinant))
        inverseTransform->matrix.setMatrix (glm::mat3 (std::numeric_limits<float>::quiet_NaN()));
    else
        inverseTransform->matrix.setMatrix (glm::inverse (m));
}

juce::String Homogeneous2dTransform::toString() const
{
    return "Homogeneous2dTransform(" + matrix.toString() + ")";
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Transform2d)
PALVO_DEFINE_STATIC_CLASS (Homogeneous2dTransform)

Transform2dClass::Transform2dClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Transform2d), { "Element", true, { { "nameForFriendlyNames", "\"2dTransform\"" } } })
{
}

Homogeneous2dTransformClass::Homogeneous2dTransformClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Homogeneous2dTransform),
                     { "Transform2d", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (Homogeneous2dTransform, matrix, "Matrix3d", false) } })
{
}

} // namespace palvo
