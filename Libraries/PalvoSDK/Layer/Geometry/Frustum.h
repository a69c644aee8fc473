#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"
#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/Rational.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

//==============================================================================
/**
    A projection volume, like a slide projector's or a camera lens's: `projectionMatrix` maps the
    frustum's own space to u and v in [0, 1] and depth in [-1, 1] (the struct "Frustum.pglsl"
    projects with it). Near and far are `clippingDistances`.

    The aspect ratio is `customAspectRatio` p / q while that option is enabled (0 when q is 0), else
    `inheritedAspectRatio` while enabled (set from outside, following the canvas), else the aspect
    ratio of the canvas the frustum lies in. The projection is cached: computed again after a change
    of a projection variable or when the aspect ratio differs from the one it was made with.

    A degenerate aspect ratio (0, negative or not finite) makes no projection: the matrix is all
    zeros, which isUsableProjection refuses, so that nothing is drawn through it. Abstract.
*/
class Frustum : public Mapping3d
{
public:
    /** Clipping from near to far. */
    Frustum (double near, double far);
    ~Frustum() override;

    ClippingDistanceInterval clippingDistances;
    graphics::Matrix4d projectionMatrix;
    zek::Option<zek::PositiveReal> inheritedAspectRatio;
    zek::Option<zek::Rational> customAspectRatio;

    //==============================================================================
    /** The projection for aspectRatio (never called with a degenerate one). */
    virtual glm::mat4 computeProjectionMatrix (double aspectRatio) = 0;
    /** Whether the projection has perspective. */
    virtual bool isPerspective() const = 0;
    /** Whether child changes the projection: `clippingDistances` here. */
    virtual bool isProjectionVariable (const zek::Object& child) const;

    /** The aspect ratio, as the class comment says. */
    virtual double getAspectRatio();
    /** The cached projection, computed first when stale; all zeros for a degenerate aspect ratio. */
    glm::mat4 getProjectionMatrix();
    /** The inherited aspect ratio becomes the canvas's (a negative one 0), and a disabled custom
        ratio the canvas resolution's, reduced (0/1 for a height of 0), outside the undo history;
        nothing in a silent update. */
    void updateAspectRatioFromCanvas();

    /** Whether matrix may be drawn through: finite, with a determinant that is finite and not 0. */
    static bool isUsableProjection (const glm::mat4& matrix);
    /** The matrix from the clip cube's x and y to texture space, where v runs down the picture as a
        canvas's y does (the top of the volume is the top of the image): T (0.5, 0.5, 0) · S (0.5, -0.5, 1). */
    static glm::mat4 getClipToTextureMatrix();

    //==============================================================================
    /** A projection variable makes the projection stale; turning `inheritedAspectRatio` off turns
        `customAspectRatio` on. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `inheritedAspectRatio` never; `customAspectRatio` only while `inheritedAspectRatio` is enabled. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Older documents name the clipping distances "near" and "far". */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Follows the canvas while `inheritedAspectRatio` is enabled, refreshes the projection. */
    void postUpdate (FrameInformation& frame) override;
    /** "Near plane is beyond far plane" (error); for perspective frustums "Near plane is null"
        (error) and a range above 1000000 (warning); then the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool projectionStale = true;
    double projectedAspectRatio = -1.0;
};

/** The meta-class "Frustum": abstract, base "Mapping3d", its snippet; clippingDistances
    (ClippingDistanceInterval), projectionMatrix (Matrix4d, read-only, internal, dynamic),
    inheritedAspectRatio (Option(PositiveReal), enabled at 1, read-only), customAspectRatio
    (Option(Rational), 1/1). */
class FrustumClass : public ShaderClassOf<Frustum, FrustumClass>
{ public: FrustumClass(); };

} // namespace palvo
