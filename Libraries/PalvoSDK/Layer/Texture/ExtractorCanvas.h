#pragma once

#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Type/Canvas.h"

#include <glm/common.hpp>

#include <cmath>

namespace palvo
{

//==============================================================================
/**
    A canvas whose values follow a source canvas through an extractor: a 2D placement that keeps a
    part of the source, scaled by the size of the placement's scale factor ((1, 1) without an
    extractor): a negative factor mirrors the part it keeps, which is as large as with the positive
    one, so that a canvas is never of a negative size. An extractor that keeps nothing along an
    axis (a scale factor of 0, or one that is not finite) extracts the empty canvas: size and
    resolution (0, 0), aspect ratio 1, never a division by it. A size or a resolution too large for
    a float is not set ((0, 0)). Base is
    Canvas or a class with the Canvas interface (a texture generator). The class that instantiates
    the template answers getExtractor and getSourceCanvas; every other canvas answer is Base's.
    Used on the thread that owns the elements.
*/
template <class Base>
class ExtractorCanvas : public Base
{
public:
    using Base::Base;

    /** The placement that extracts the part of the source, or null. */
    virtual Placement2d* getExtractor() const = 0;
    /** The canvas the values follow, or null. */
    virtual Canvas* getSourceCanvas() const = 0;

    /** The source's size times the scale; (0, 0) without a source, with an empty extract, or
        beyond the floats. */
    glm::vec2 getSize() const override
    {
        glm::vec2 scale;
        auto* source = getExtractedSource (scale);
        return source != nullptr ? extract (source->getSize(), scale) : glm::vec2();
    }

    /** The source's resolution times the scale; (0, 0) without a source, with an empty extract, or
        beyond the floats. */
    glm::vec2 getResolution() const override
    {
        glm::vec2 scale;
        auto* source = getExtractedSource (scale);
        return source != nullptr ? extract (source->getResolution(), scale) : glm::vec2();
    }

    /** The source's aspect ratio times scale x / scale y; 1 without a source or with an empty extract. */
    double getAspectRatio() const override
    {
        glm::vec2 scale;
        auto* source = getExtractedSource (scale);
        return source != nullptr ? source->getAspectRatio() * (double) scale.x / (double) scale.y : 1.0;
    }

private:
    /** The source canvas with the size of the scale in scale; null without a source, and when the
        extractor keeps nothing along an axis (its scale is 0 there, or not finite). */
    Canvas* getExtractedSource (glm::vec2& scale) const
    {
        auto* extractor = getExtractor();
        scale = extractor != nullptr ? glm::abs (extractor->getScaleFactor()) : glm::vec2 (1.0f, 1.0f);

        if (scale.x == 0.0f || scale.y == 0.0f || ! std::isfinite (scale.x) || ! std::isfinite (scale.y))
            return nullptr;

        return getSourceCanvas();
    }

    /** value times scale, or (0, 0) when a side of the product is not finite. */
    static glm::vec2 extract (glm::vec2 value, glm::vec2 scale) noexcept
    {
        const auto extracted = value * scale;
        return std::isfinite (extracted.x) && std::isfinite (extracted.y) ? extracted : glm::vec2();
    }
};

} // namespace palvo
