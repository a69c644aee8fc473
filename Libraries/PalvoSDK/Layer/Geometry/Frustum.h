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

class Canvas;

//==============================================================================
/**
    A projection volume, like a slide projector's or a camera lens's: `projectionMatrix` maps the
    frustum's own space to u and v in [0, 1] (v down the picture) and depth in [-1, 1] (the struct
    "Frustum.pglsl" projects with it). Near and far are `clippingDistances`.

    The aspect ratio is `customAspectRatio` p / q while that option is enabled (0 when q is 0), else
    `inheritedAspectRatio` while enabled (following the canvas), else the aspect ratio of the canvas
    the frustum lies in. Turning inheritance off turns the custom ratio on. While inheritance is on,
    the disabled custom ratio keeps the canvas's exact ratio, ready to be turned on.

    The projection is cached: computed again after a change of a projection variable or when the
    aspect ratio differs from the one it was made with. A degenerate aspect ratio (0, negative or not
    finite) projects as 1, so that no matrix holds infinities; the status warns about it. Abstract.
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
    /** The projection for aspectRatio; a degenerate ratio counts as 1 (getUsableAspectRatio). */
    virtual glm::mat4 computeProjectionMatrix (double aspectRatio) = 0;
    /** Follows a change of canvas's resolution while the custom ratio is off. */
    virtual void adaptToCanvas (const Canvas& canvas) = 0;
    /** The aspect ratio, as the class comment says. */
    virtual double getAspectRatio();
    /** Whether the projection has perspective. */
    virtual bool isPerspective() const = 0;
    /** Takes what it can of a projection in this class's texture-space form (from a calibration). */
    virtual void setFromProjectionMatrix (const glm::mat4& matrix) = 0;
    /** Whether child changes the projection: `clippingDistances` here. */
    virtual bool isProjectionVariable (const zek::Object& child) const;

    /** The cached projection, computed first when stale. */
    glm::mat4 getProjectionMatrix();
    /** The inherited aspect ratio becomes the canvas's (a negative one 0), and adaptToCanvas follows
        while the custom ratio is off, outside the undo history; nothing in a silent update. */
    void updateAspectRatioFromCanvas();
    /** The resolution in pixels of the canvas the frustum lies in. */
    glm::vec2 getCanvasResolution() const;

    /** aspectRatio when it is finite and above 0, else 1. */
    static double getUsableAspectRatio (double aspectRatio) noexcept;
    /** Whether matrix may be drawn through: finite, with a determinant that is finite and not 0. */
    static bool isUsableProjection (const glm::mat4& matrix);
    /** K, from the clip cube to texture space (u = 0.5 x + 0.5, v = 0.5 - 0.5 y, z unchanged): columns
        (0.5, 0, 0, 0), (0, -0.5, 0, 0), (0, 0, 1, 0), (0.5, 0.5, 0, 1). Built once. */
    static const glm::mat4& getClipToTextureMatrix();
    /** The inverse of K: x = 2u - 1, y = 1 - 2v. Built once. */
    static const glm::mat4& getTextureToClipMatrix();
    /** The size of a helper drawn at the origin of the view-projection viewProjection: 0.8 times the
        smaller of the distances that one unit along u and along v covers at the origin's depth. */
    static float computeHelperSize (const glm::mat4& viewProjection);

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
    /** The element's check, then "Near plane is beyond far plane" (error); for perspective frustums
        "Near plane is null" (error) and a range above 1000000 (warning); then a degenerate aspect
        ratio (warning). */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The outline of the volume: for perspective kinds up to the focal distance of the owning
        projector or the focus of the owning camera (else the far plane), with the axis in red; for
        the others the whole box and the line from the origin to the far plane's centre. */
    void drawHelpers (GraphicsRenderer& renderer) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The shared part of adaptToCanvas: the custom value becomes the canvas resolution's ratio
        (reduced; 0/1 for a height of 0) when it differs. True when it changed. */
    bool takeCanvasRatio (const Canvas& canvas);
    /** The inherited value, or 0 when it has none. */
    double getInheritedValue() const;

private:
    bool projectionStale = true;
    double projectedAspectRatio = -1.0;

    /** Whether the custom value differs from the canvas resolution's reduced ratio, given in p / q. */
    bool differsFromCanvasRatio (const Canvas& canvas, juce::int32& p, juce::int32& q) const;
    /** The distance the perspective outline reaches. */
    double getHelperDistance() const;
};

/** The meta-class "Frustum": abstract, base "Mapping3d", its snippet; clippingDistances
    (ClippingDistanceInterval), projectionMatrix (Matrix4d, read-only, internal, dynamic),
    inheritedAspectRatio (Option(PositiveReal), enabled at 1, read-only), customAspectRatio
    (Option(Rational), 1/1). */
class FrustumClass : public ShaderClassOf<Frustum, FrustumClass>
{ public: FrustumClass(); };

} // namespace palvo
