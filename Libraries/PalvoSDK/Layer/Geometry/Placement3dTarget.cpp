/*
 * Computes a rotation that points a chosen axis at one layer and takes its up side from another.
 * Both layers are optional weak references, read anew at each call. Each gives a unit direction or
 * the undefined marker, and from these a frame of three axes is built with cross products and
 * returned as the columns of a matrix.
 */
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"

#include "PalvoSDK/StaticClass.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace palvo
{

Placement3dTarget::Placement3dTarget() : axis (Placement3dTargetAxis::zPos)
{
    axis.setParent (this);
    targetObject.setParent (this);
    upVector.setParent (this);
}

Placement3dTarget::~Placement3dTarget() = default;

bool Placement3dTarget::hasTarget()
{
    // One of the two layers is enough, since computeTargetRotation can work from either direction
    // alone.
    return targetObject.get() != nullptr || upVector.get() != nullptr;
}

namespace
{
    /** The marker of a direction that could not be found; compared exactly. */
    const glm::vec3 undefinedDirection { std::numeric_limits<float>::max() };

    /** The side and third axes of a frame that looks along forward with up above:
        side = normalize (up × forward), (1, 0, 0) when they are parallel; third = forward × side. */
    void findBasis (const glm::vec3& forward, const glm::vec3& up, glm::vec3& side, glm::vec3& third)
    {
        const auto cross = glm::cross (up, forward);
        // Parallel vectors have a zero cross product, and normalising that would give NaN. With
        // forward (0, 0, 1) and up (0, 1, 0), side is (1, 0, 0) and third is (0, 1, 0).
        side = cross == glm::vec3 (0.0f) ? glm::vec3 (1.0f, 0.0f, 0.0f) : glm::normalize (cross);
        third = glm::cross (forward, side);
    }
}

glm::mat4 Placement3dTarget::computeTargetRotation (const glm::mat4& frame)
{
    // The frame has to be invertible; its inverse takes world coordinates into the frame.
    const auto toFrame = glm::inverse (frame);
    auto t = undefinedDirection;
    auto u = undefinedDirection;

    if (auto* layer = targetObject.get())
    {
        // Column 3 of a world matrix is the layer's origin, so this is the target's position as
        // seen from the frame's origin.
        const auto origin = glm::vec3 ((toFrame * layer->worldMatrix.getMatrix())[3]);

        // A target exactly at the frame's origin gives no direction, so t keeps the marker.
        if (glm::length (origin) != 0.0f)
            t = glm::normalize (origin);
    }

    // The up side is taken as the world sees it, not through the frame.
    if (auto* layer = upVector.get())
    {
        const auto yAxis = glm::vec3 (layer->worldMatrix.getMatrix()[1]);

        if (glm::length (yAxis) != 0.0f)
            u = glm::normalize (yAxis);
    }

    // The zero matrix tells the caller that there is nothing to aim at; no rotation can equal it,
    // whereas the identity is a valid result.
    if (t == undefinedDirection && u == undefinedDirection)
        return glm::mat4 (0.0f);

    // Without an up layer, +y serves as up.
    const auto up = u == undefinedDirection ? glm::vec3 (0.0f, 1.0f, 0.0f) : u;
    glm::vec3 x, y, z;

    if (t == undefinedDirection)
    {
        y = u;
        findBasis (u, up, z, x);
    }
    else
    {
        // The negative axes point away from the target: with zNeg and a target along (0, 0, -1), z
        // becomes (0, 0, 1), and with up +y the result is the identity.
        switch (axis.getValue())
        {
            case Placement3dTargetAxis::xPos:   x = t;   findBasis (x, up, y, z); break;
            case Placement3dTargetAxis::xNeg:   x = -t;  findBasis (x, up, y, z); break;
            case Placement3dTargetAxis::zNeg:   z = -t;  findBasis (z, up, x, y); break;
            default:                            z = t;   findBasis (z, up, x, y); break;
        }
    }

    return { glm::vec4 (x, 0.0f), glm::vec4 (y, 0.0f), glm::vec4 (z, 0.0f), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f) };
}

PALVO_DEFINE_STATIC_CLASS (Placement3dTarget)

Placement3dTargetClass::Placement3dTargetClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Placement3dTarget, axis, "Placement3dTargetAxis", false, { { "default", "\"zPos\"" } }),
                      ZEK_VARIABLE (Placement3dTarget, targetObject, "WeakPointer(Layer)", false,
                                    { { "textWhenEmpty", "\"< None >\"" }, { "enabledClasses", "{GeometryLayer,NullLayer,Light}" },
                                      { "requiresPlacement", "true" } }),
                      ZEK_VARIABLE (Placement3dTarget, upVector, "WeakPointer(Layer)", false,
                                    { { "textWhenEmpty", "\"< None >\"" }, { "enabledClasses", "{GeometryLayer,NullLayer,Light}" },
                                      { "requiresPlacement", "true" } }) } })
{
}

} // namespace palvo
