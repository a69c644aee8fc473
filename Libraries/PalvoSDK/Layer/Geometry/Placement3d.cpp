/*
 * Keeps the matrix of a 3D placement and computes it only when a parameter has changed. A change
 * arrives in variableChanged, which marks the cache stale and, once the placement is loaded,
 * reports the move; the next getMatrix then calls the kind's computeMatrix. The queries and
 * conversions go through getMatrix, so they see current values.
 */
#include "PalvoSDK/Layer/Geometry/Placement3d.h"

#include "PalvoSDK/Layer/PlacementConversions.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Size3d.h"
#include "Zek/Core/AttributesHost.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

Placement3d::Placement3d()
{
    anchor.setParent (this);
}

Placement3d::~Placement3d() = default;

//==============================================================================
glm::mat4 Placement3d::getMatrix()
{
    refreshMatrix();
    return cachedMatrix;
}

void Placement3d::refreshMatrix()
{
    if (! stale)
        return;

    cachedMatrix = computeMatrix();

    // A kind that is not cacheable stays stale, so every read computes its matrix anew.
    if (isMatrixCacheable())
        stale = false;
}

bool Placement3d::isAxisAligned()
{
    const auto matrix = getMatrix();

    for (int i = 0; i < 3; ++i)
    {
        const auto length = glm::length (matrix[i]);

        // A column of zero length has no direction, and dividing by it would give NaN.
        if (length == 0.0f)
            return false;

        const auto column = matrix[i] / length;
        const auto largest = std::max ({ column.x, column.y, column.z });
        const auto smallest = std::min ({ column.x, column.y, column.z });

        // One component near 1 or -1 means that the unit column lies along an axis. A quarter turn
        // about z gives (0, 1, 0) and passes; an eighth turn gives (0.707, 0.707, 0), which misses
        // both tests.
        if (std::abs (largest - 1.0f) > 0.001f && std::abs (smallest + 1.0f) > 0.001f)
            return false;
    }

    return true;
}

bool Placement3d::isMirrored()
{
    // A scale of (-1, 1, 1) has determinant -1 and mirrors; flipping two axes gives 1, which is a
    // mere half turn.
    return glm::determinant (glm::mat3 (getMatrix())) < 0.0f;
}

void Placement3d::setPosition (const glm::vec3&)
{
}

//==============================================================================
glm::mat4 Placement3d::makeTranslation (const graphics::Vector3d& v)
{
    return glm::translate (glm::mat4 (1.0f), v.getVector());
}

glm::mat4 Placement3d::makeInverseTranslation (const graphics::Vector3d& v)
{
    return glm::translate (glm::mat4 (1.0f), -v.getVector());
}

glm::mat4 Placement3d::makeScale (const Size3d& size)
{
    return glm::scale (glm::mat4 (1.0f), glm::vec3 (size.getValues()));
}

glm::mat4 Placement3d::makeRotation (const EulerAngles& angles)
{
    return angles.toMatrix();
}

bool Placement3d::isFiniteMatrix (const glm::mat4& matrix) noexcept
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (! std::isfinite (matrix[column][row]))
                return false;

    return true;
}

//==============================================================================
bool Placement3d::isConvertibleTo (zek::Object& target)
{
    return isPlacementConversionTarget<Placement3d> (target) || Element::isConvertibleTo (target);
}

bool Placement3d::assignTo (zek::Object& target) const
{
    // The const_cast is needed because reading the matrix may fill the cache. The matrix
    // conversion is tried first, and the general assignment runs only when it declines.
    return assignPlacementMatrix (const_cast<Placement3d&> (*this), target) || Element::assignTo (target);
}

void Placement3d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    auto* declaration = variable.getDeclaration();

    // Changes of read-only or undeclared variables do not touch the cache, but the base class
    // below hears of every change.
    if (declaration != nullptr && ! declaration->isReadOnly() && ! hasFlag (zek::Object::defaultInstance))
        markMoved();

    Element::variableChanged (variable, changedObject);
}

void Placement3d::markMoved()
{
    // Goes stale before the report, so a listener that reads the matrix gets the new one.
    invalidateMatrix();

    if (isLoaded())
        projectservices::placementMoved.callOr (false, *this);
}

//==============================================================================
bool getPlacement3dMatrix (zek::Object& placement, glm::mat4& matrix)
{
    auto* placed = dynamic_cast<Placement3d*> (&placement);

    // On false, matrix keeps what the caller had in it.
    if (placed == nullptr)
        return false;

    matrix = placed->getMatrix();
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Placement3d)

Placement3dClass::Placement3dClass()
    : CppClassOf ({ "Element", true,
                    { { "friendlyName", "\"3D Placement\"" }, { "nameForFriendlyNames", "\"3dPlacement\"" } },
                    { ZEK_VARIABLE (Placement3d, anchor, "Anchor3d", false) } })
{
}

} // namespace palvo
