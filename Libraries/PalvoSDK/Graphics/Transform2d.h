#pragma once

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>

namespace palvo
{

//==============================================================================
/**
    A map from 2D texture coordinates to 2D texture coordinates: video outputs place their picture
    through one, textures read their input through one. Abstract ("Element"); its class carries
    the snippet "Transform2d.pglsl" (the interface `Transform2d` with
    `mat3 transformPosition(mat3 coordinates)`, over (dx, dy, homogeneous position)) and
    "nameForFriendlyNames" "2dTransform".

    Its inverse is built on first demand and cached for the life of the transform; a change to any
    variable that is not read-only marks it stale, and the next getInverse() brings an inverse made
    by class up to date. Rendering thread, like every element.
*/
class Transform2d : public Element
{
public:
    Transform2d();
    ~Transform2d() override;

    /** The point that the transform moves to point, into result; false when there is none (result
        untouched). By default through getInverse(): the inverse's transformPoint. */
    virtual bool inverseTransformPoint (const glm::vec2& point, glm::vec2& result);
    /** point moved by the transform into result; false when the transform cannot map it (nothing
        written). False here. */
    virtual bool transformPoint (const glm::vec2& point, glm::vec2& result) const;
    /** The transform as a 4 × 4 matrix over (x, y, z, w), z left alone: here the homography that takes
        the unit-square corners (0, 0), (1, 0), (1, 1), (0, 1) to their images under transformPoint
        (a corner that does not map counts as (0, 0)). */
    virtual glm::mat4 getMatrix() const;
    /** The class whose instances are this transform's inverse, brought up to date by computeInverse;
        null (the default) when the inverse is a Homogeneous2dTransform of the inverted getMatrix(). */
    virtual zek::Class* getInverseClass() const;
    /** Makes inverse (an instance of getInverseClass()) the inverse of this transform. Nothing here. */
    virtual void computeInverse (Transform2d& inverse) const;

    /** The cached inverse, built on first call (see getInverseClass) and refreshed when stale; never
        null. Shared: it stays valid for a caller that holds it after the transform goes. */
    std::shared_ptr<Transform2d> getInverse();

    /** The lengths |T(1, 0) − T(0, 0)| and |T(0, 1) − T(0, 0)| of transformPoint T (a point that does
        not map counts as (0, 0)): the scales of the two axes, for 2D placements. */
    glm::vec2 getAxisScales() const;

    /** Whether the transform leaves every point where it is (its matrix is the identity). */
    bool isIdentity() const;

    /** Marks the inverse stale when the changed variable has no declaration or is not read-only;
        nothing else (the element's own reactions to changes do not concern transforms). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::shared_ptr<Transform2d> inverse;
    bool inverseStale = true;
};

/**
    A projective 2D transform: `matrix` ("Matrix3d", the identity by default) over homogeneous
    coordinates (x, y, 1); a point maps to (M (x, y, 1)).xy / (M (x, y, 1)).z. Its inverse is another
    Homogeneous2dTransform holding the inverted matrix. Its class carries "creatableInteractively"
    false and the snippet "Homogeneous2dTransform.pglsl", which also carries the screen derivatives.
*/
class Homogeneous2dTransform : public Transform2d
{
public:
    Homogeneous2dTransform();
    explicit Homogeneous2dTransform (const glm::mat3& matrix);

    graphics::Matrix3d matrix;

    /** Always true (a point at infinity maps to non-finite coordinates). */
    bool transformPoint (const glm::vec2& point, glm::vec2& result) const override;
    /** The 3 × 3 matrix embedded over x, y and w. */
    glm::mat4 getMatrix() const override;
    /** Homogeneous2dTransform. */
    zek::Class* getInverseClass() const override;
    /** Sets the matrix of inverse (a Homogeneous2dTransform) to the inverse of this one's, with change
        notification; a singular matrix leaves it as it was. */
    void computeInverse (Transform2d& inverse) const override;

    /** "Homogeneous2dTransform(" + the matrix's text + ")". */
    juce::String toString() const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Transform2d": abstract, base "Element". */
class Transform2dClass : public ShaderClassOf<Transform2d, Transform2dClass>
{
public:
    Transform2dClass();
};

/** The meta-class "Homogeneous2dTransform": base "Transform2d", `matrix`. */
class Homogeneous2dTransformClass : public ShaderClassOf<Homogeneous2dTransform, Homogeneous2dTransformClass>
{
public:
    Homogeneous2dTransformClass();
};

} // namespace palvo
