#pragma once

#include "PalvoSDK/Layer/Texture/Placement2dScale.h"
#include "PalvoSDK/Type/Size2d.h"

namespace palvo
{

//==============================================================================
/**
    A 2D placement's scale given as factors: `scaleFactor` (Size2d(UnboundedPercentage), linked,
    1 × 1) holds the factors along x and y as they are, so 1 × 1 makes the content fill its canvas.
    The default scale of a parametric placement.
*/
class ScaleFactorPlacement2dScale : public Placement2dScale
{
public:
    ScaleFactorPlacement2dScale();
    ~ScaleFactorPlacement2dScale() override;

    Size2d scaleFactor;

    /** (width, height) of `scaleFactor`. */
    glm::vec2 getScaleFactor() const override;
    /** `scaleFactor` := factors, notified. */
    void setScaleFactor (const glm::vec2& factors) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ScaleFactorPlacement2dScale": base "Placement2dScale", friendlyName "Scale Factor";
    scaleFactor (Size2d(UnboundedPercentage), "{width=1.0, height=1.0, linked=true}"). */
class ScaleFactorPlacement2dScaleClass : public zek::CppClassOf<ScaleFactorPlacement2dScale, ScaleFactorPlacement2dScaleClass>
{ public: ScaleFactorPlacement2dScaleClass(); };

} // namespace palvo
