#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/Position3d.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace palvo
{

class EulerAngles;
class Size3d;

//==============================================================================
/**
    Where an object stands in 3D space: a 4 × 4 matrix from the object's own coordinates to its
    parent's, in metres. Geometry layers, 3D groups, cameras and stage elements own one through
    "OwnedPointer(Placement3d)" and read it with getMatrix. The `anchor` (Anchor3d) is the object's
    point that the placement moves.

    The matrix is cached: any change of a writable declared variable, at any depth (one component of
    the anchor), makes it stale, and the next getMatrix computes it once (computeMatrix); a class
    default instance never goes stale. A loaded placement that changes tells the stage of its
    project that the stage element owning it moved. Abstract: the kinds compute the matrix from
    their parameters and set them from a matrix. Rendering thread; the cache has no lock.
*/
class Placement3d : public Element
{
public:
    Placement3d();
    ~Placement3d() override;

    Anchor3d anchor;

    //==============================================================================
    /** The matrix, computed first when stale: one flag test and a copy otherwise. */
    glm::mat4 getMatrix();
    /** Computes the matrix when stale; it stays fresh afterwards when isMatrixCacheable says so. */
    void refreshMatrix();
    /** Marks the matrix stale. */
    void invalidateMatrix() noexcept                        { stale = true; }
    /** Whether the next getMatrix computes the matrix. */
    bool isMatrixStale() const noexcept                     { return stale; }

    /** Whether the matrix only permutes, flips and scales the axes: each of its first three columns,
        normalised as a 4-vector, has its largest x, y, z component within 0.001 of 1 or its
        smallest within 0.001 of -1. */
    bool isAxisAligned();
    /** Whether the matrix mirrors: the upper-left 3 × 3 part has a negative determinant. */
    bool isMirrored();

    //==============================================================================
    /** Sets the placement's parameters so that its matrix becomes matrix (within what the kind can
        express), each changed component notified. The four kinds of this module leave a matrix with
        a NaN or infinite entry unapplied. */
    virtual void setFromMatrix (const glm::mat4& matrix) = 0;
    /** Moves the placement so that its origin stands at point. Nothing here. */
    virtual void setPosition (const glm::vec3& point);
    /** Whether the computed matrix may be kept until the next change: true. */
    virtual bool isMatrixCacheable() const                  { return true; }
    /** The matrix from the parameters. */
    virtual glm::mat4 computeMatrix() = 0;

    //==============================================================================
    /** T (v), the vector's components in single precision. */
    static glm::mat4 makeTranslation (const graphics::Vector3d& v);
    /** T (-v). */
    static glm::mat4 makeInverseTranslation (const graphics::Vector3d& v);
    /** diag (x, y, z, 1) of size. */
    static glm::mat4 makeScale (const Size3d& size);
    /** The rotation of angles in their order. */
    static glm::mat4 makeRotation (const EulerAngles& angles);
    /** Whether every entry of matrix is a finite number: the kinds' setFromMatrix ignore any other
        matrix, which would spread NaN into every parameter. */
    static bool isFiniteMatrix (const glm::mat4& matrix) noexcept;

    //==============================================================================
    // Object.
    /** True for another 3D placement or a graphics::Matrix4d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A placement of another class takes this matrix through setFromMatrix; a Matrix4d is set to it
        (notified); anything else (a placement of the same class) as the object model assigns. */
    bool assignTo (zek::Object& target) const override;
    /** A change of a writable declared variable makes the matrix stale (not for a class default
        instance); a loaded placement then tells its stage that it moved. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The matrix is stale; a loaded placement tells its stage that it moved. What a change of a
        writable variable does, for a kind that changes its variables silently. */
    void markMoved();

private:
    glm::mat4 cachedMatrix { 1.0f };
    bool stale = true;
};

/** The matrix of placement when it is a 3D placement: the function the layer module lends to the
    elements' visitors (layerservices::getPlacementMatrix). */
bool getPlacement3dMatrix (zek::Object& placement, glm::mat4& matrix);

/** The meta-class "Placement3d": abstract, base "Element", friendlyName "3D Placement",
    nameForFriendlyNames "3dPlacement"; anchor (Anchor3d). */
class Placement3dClass : public zek::CppClassOf<Placement3d, Placement3dClass>
{ public: Placement3dClass(); };

} // namespace palvo
