#pragma once

#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Atomic/Angle.h"

namespace palvo
{

//==============================================================================
/**
    A frustum with perspective: the vertical angle of view `vertical` and the aspect ratio make the
    OpenGL perspective (near and far from `clippingDistances`; 0.001 and 1000 when near is not below
    far), which then goes to texture space, moves by the lens `shift` and turns by `rotation` about
    the image centre: C · Rz (rotation) · C⁻¹ · T (-shift.x, shift.y, 0) · K · P, C = T (0.5, 0.5, 0).
    `horizontal` is the horizontal angle of view. Abstract. Clipping from 0.1 to 100 metres.
*/
class PerspectiveFrustum : public Frustum
{
public:
    PerspectiveFrustum();
    ~PerspectiveFrustum() override;

    Canvas2dPosition shift;
    zek::Angle rotation;
    zek::PositiveAngle horizontal;
    zek::PositiveAngle vertical;

    glm::mat4 computeProjectionMatrix (double aspectRatio) override;
    /** The inherited value while `inheritedAspectRatio` is on and `customAspectRatio` off; otherwise
        the ratio of the angles, tan (horizontal / 2) / tan (vertical / 2). */
    double getAspectRatio() override;
    bool isPerspective() const override                     { return true; }
    /** The angles of a projection in the texture-space form of computeProjectionMatrix:
        horizontal = 2 atan (0.5 / m00), vertical = 2 atan (-0.5 / m11), each within [0, π]. */
    void setFromProjectionMatrix (const glm::mat4& matrix) override;
    /** Adds `shift`, `rotation`, `horizontal` and `vertical`. */
    bool isProjectionVariable (const zek::Object& child) const override;
    /** A negative near distance becomes 1e-6. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** States of versions below 2 held the lens shift upside down: its vertical part is negated. */
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PerspectiveFrustum": abstract, base "Frustum"; clippingDistances defaults to
    {begin=0.1, end=100.0}; shift (Canvas2dPosition), rotation (Angle), horizontal and vertical
    (PositiveAngle), the shift and the angles calibrable. */
class PerspectiveFrustumClass : public zek::CppClassOf<PerspectiveFrustum, PerspectiveFrustumClass>
{
public:
    PerspectiveFrustumClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
