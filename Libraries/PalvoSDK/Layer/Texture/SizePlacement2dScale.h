#pragma once

#include "PalvoSDK/Layer/Texture/Placement2dScale.h"
#include "PalvoSDK/Type/Canvas2dSize.h"

namespace palvo
{

//==============================================================================
/**
    A 2D placement's scale given as the size the content takes on the placement's canvas: `size`
    (Canvas2dSize, 1 × 1 linked) in percents, pixels or meters of that canvas. A canvas value is a
    fraction of the canvas's width or height, which is what the placement reads as its factors: a
    size of 960 × 540 pixels on a 1920 × 1080 canvas gives (0.5, 0.5). An amount in a unit the canvas
    does not have yet waits for it (Canvas2dSize) and counts as its last fraction meanwhile. A
    stretched scale of stored placements.
*/
class SizePlacement2dScale : public Placement2dScale
{
public:
    SizePlacement2dScale();
    ~SizePlacement2dScale() override;

    Canvas2dSize size;

    /** `size` in fractions of the canvas (pending conversions tried first). */
    glm::vec2 getScaleFactor() const override;
    /** `size` := factors, as fractions of the canvas, notified. */
    void setScaleFactor (const glm::vec2& factors) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SizePlacement2dScale": base "Placement2dScale", friendlyName "Size"; size
    (Canvas2dSize, "{width=1.0, height=1.0, linked=true}"). */
class SizePlacement2dScaleClass : public zek::CppClassOf<SizePlacement2dScale, SizePlacement2dScaleClass>
{ public: SizePlacement2dScaleClass(); };

} // namespace palvo
