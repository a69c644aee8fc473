/*
 * Keeps a 2D placement's matrix and transform up to date and answers hit tests, canvas queries and
 * assignments with them. Readers go through updateMatrixCache, which rebuilds only when a variable
 * changed or a canvas differs; the derived kind then fills the transform and the matrix is read
 * back from it. Assignment runs the other way, from a matrix to the kind's parameters.
 */
#include "PalvoSDK/Layer/Placement2d.h"

#include "PalvoSDK/Layer/PlacementConversions.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <glm/matrix.hpp>

#include <cmath>

namespace palvo
{

Placement2d::Placement2d() : anchor (glm::vec2 (0.5f, 0.5f))
{
    anchor.setParent (this);
}

Placement2d::~Placement2d() = default;

//==============================================================================
Canvas& Placement2d::getPlacementCanvas (Canvas*& source) const
{
    return getElementCanvas (*this, source);
}

void Placement2d::updateMatrixCache()
{
    Canvas* source = nullptr;
    auto& canvas = getPlacementCanvas (source);
    const auto resolution = canvas.getResolution(), size = canvas.getSize();
    const auto sourceResolution = source->getResolution(), sourceSize = source->getSize();

    // All eight values are compared exactly, so a canvas going from 1920 to 1280 pixels wide
    // forces a rebuild without any notification.
    const CanvasSnapshot snapshot { resolution.x, resolution.y, size.x, size.y,
                                    sourceResolution.x, sourceResolution.y, sourceSize.x, sourceSize.y };

    if (! stale && snapshot == canvasSnapshot)
        return;

    // Recorded before the early exits below, so their identity result is cached too and object
    // creation is not retried on each call.
    canvasSnapshot = snapshot;
    stale = false;

    auto* transformClass = getTransformClass();

    if (transformClass == nullptr)
    {
        transform.reset();
        cachedMatrix = glm::mat4 (1.0f);
        return;
    }

    // The transform object is kept while its class stays: only its values are written again.
    if (transform == nullptr || transform->getClass() != transformClass)
    {
        // The new object passes to the shared pointer. A caller still holding the previous
        // transform keeps that one, no longer updated.
        auto* made = dynamic_cast<Transform2d*> (transformClass->createObject());

        if (made == nullptr)
        {
            transform.reset();
            cachedMatrix = glm::mat4 (1.0f);
            return;
        }

        transform.reset (made);
    }

    fillTransform (*transform);
    cachedMatrix = transform->getMatrix();
}

glm::mat4 Placement2d::getMatrix()
{
    updateMatrixCache();
    return cachedMatrix;
}

std::shared_ptr<Transform2d> Placement2d::getTransform()
{
    updateMatrixCache();
    return transform;
}

glm::vec2 Placement2d::getScaleFactor() const
{
    // Reads the transform as last filled, without a rebuild: after invalidateMatrix the old scales
    // stay until getMatrix or getTransform runs.
    return transform != nullptr ? transform->getAxisScales() : glm::vec2 (1.0f, 1.0f);
}

void Placement2d::applyTransform (Placement2d&, const glm::mat3&, SnapToPixels)
{
}

bool Placement2d::containsPoint (const glm::vec3& point)
{
    // With scale 0.5 and offset 0.25 the content covers 0.25 to 0.75: x = 0.5 maps back to 0.5,
    // inside, and x = 0.8 to 1.1, outside.
    auto local = glm::inverse (getMatrix()) * glm::vec4 (point, 1.0f);

    // A perspective matrix can give a w other than 1, which must be divided out; 0 is left alone
    // to avoid dividing by zero.
    if (local.w != 0.0f && local.w != 1.0f)
        local /= local.w;

    return local.x >= 0.0f && local.x <= 1.0f && local.y >= 0.0f && local.y <= 1.0f;
}

//==============================================================================
Canvas* Placement2d::getCanvasOfChild (zek::Object& child)
{
    auto* parent = getParent();

    if (parent == nullptr)
        return nullptr;

    // The direct parent is tried first; the search further up starts only if it is no provider.
    auto* provider = dynamic_cast<CanvasProvider*> (parent);

    if (provider == nullptr)
        provider = findParentCanvasProvider (*parent, -1);

    if (provider == nullptr)
        return nullptr;

    // The provider knows the placement by the variable that holds it, its owned pointer.
    zek::Object& asker = dynamic_cast<zek::ObjectOwnedPointer*> (parent) != nullptr ? *parent : static_cast<zek::Object&> (*this);

    // The anchor is told apart by address, as it alone lives in the content's canvas.
    if (&child == &anchor)
        return provider->getSecondCanvasOfChild (asker);

    return provider->getCanvasOfChild (asker);
}

//==============================================================================
bool Placement2d::isConvertibleTo (zek::Object& target)
{
    return isPlacementConversionTarget<Placement2d> (target) || Element::isConvertibleTo (target);
}

bool Placement2d::assignTo (zek::Object& target) const
{
    return assignPlacementMatrix (const_cast<Placement2d&> (*this), target) || Element::assignTo (target);
}

bool Placement2d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const Placement2d*> (&source) != nullptr;
}

bool Placement2d::assignFrom (const zek::Object& source)
{
    // The const is cast away because getMatrix may rebuild the other placement's cache.
    auto* other = const_cast<Placement2d*> (dynamic_cast<const Placement2d*> (&source));

    if (other == nullptr)
        return false;

    // The anchor is set before the matrix, so that setFromMatrix runs with the new anchor in
    // place.
    if (other != this)
        anchor.setVec2 (other->anchor.toVec2());

    setFromMatrix (other->getMatrix());
    return true;
}

void Placement2d::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A variable without a declaration counts as writable. The base class hears of the change in
    // either case.
    auto* declaration = variable.getDeclaration();

    if (declaration == nullptr || ! declaration->isReadOnly())
        invalidateMatrix();

    Element::variableChanged (variable, changedObject);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Placement2d)

Placement2dClass::Placement2dClass()
    : CppClassOf ({ "Element", true,
                    { { "friendlyName", "\"2D Placement\"" }, { "nameForFriendlyNames", "\"2dPlacement\"" } },
                    { ZEK_VARIABLE (Placement2d, anchor, "Canvas2dPosition", false,
                                    { { "default", "{x=0.5, y=0.5}" }, { "advanced", "true" } }) } })
{
}

//==============================================================================
bool isIdentityMatrix (const glm::mat4& matrix)
{
    // glm indexes by column first. Any offset, such as 0.001 in column 3, fails the test.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (std::abs ((double) matrix[column][row] - (column == row ? 1.0 : 0.0)) > 1.0e-9)
                return false;

    return true;
}

} // namespace palvo
