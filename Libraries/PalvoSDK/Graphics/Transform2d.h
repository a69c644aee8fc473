#pragma once

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Element/Element.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace palvo
{

//==============================================================================
/**
    A map from 2D texture coordinates to 2D texture coordinates: video outputs place their picture
    through one, textures read their input through one. Abstract ("Element"); its class carries
    "nameForFriendlyNames" "2dTransform".

    The shader snippet, the cached inverse and the axis scales come with the full graphics
    resources; this form maps points and gives its matrix. Rendering thread.
*/
class Transform2d : public Element
{
public:
    Transform2d();

    /** point moved by the transform into result; false when the transform cannot map it (nothing
        written). */
    virtual bool transformPoint (const glm::vec2& point, glm::vec2& result) const;
    /** The point that the transform moves to point, into result; false when there is none. */
    virtual bool inverseTransformPoint (const glm::vec2& point, glm::vec2& result) const;
    /** The transform as a 4 × 4 matrix over (x, y, z, w), z left alone. */
    virtual glm::mat4 getMatrix() const;

    /** Whether the transform leaves every point where it is (its matrix is the identity). */
    bool isIdentity() const;

    static zek::Class* getStaticClass() noexcept;
};

/**
    A projective 2D transform: `matrix` ("Matrix3d", the identity by default) over homogeneous
    coordinates (x, y, 1); a point maps to (M (x, y, 1)).xy / (M (x, y, 1)).z. Its class carries
    "creatableInteractively" false.
*/
class Homogeneous2dTransform : public Transform2d
{
public:
    Homogeneous2dTransform();
    explicit Homogeneous2dTransform (const glm::mat3& matrix);

    graphics::Matrix3d matrix;

    /** Always true (a point at infinity maps to non-finite coordinates). */
    bool transformPoint (const glm::vec2& point, glm::vec2& result) const override;
    /** Through the inverse matrix; false when the matrix is singular. */
    bool inverseTransformPoint (const glm::vec2& point, glm::vec2& result) const override;
    /** The 3 × 3 matrix embedded over x, y and w. */
    glm::mat4 getMatrix() const override;

    /** "Homogeneous2dTransform(" + the matrix's text + ")". */
    juce::String toString() const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Transform2d": abstract, base "Element". */
class Transform2dClass : public zek::CppClassOf<Transform2d, Transform2dClass>
{ public: Transform2dClass(); };
/** The meta-class "Homogeneous2dTransform": base "Transform2d", `matrix`. */
class Homogeneous2dTransformClass : public zek::CppClassOf<Homogeneous2dTransform, Homogeneous2dTransformClass>
{ public: Homogeneous2dTransformClass(); };

} // namespace palvo
