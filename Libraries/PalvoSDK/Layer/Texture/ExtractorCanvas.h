#pragma once

#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Type/Canvas.h"

namespace palvo
{

//==============================================================================
/**
    A canvas whose values follow a source canvas through an extractor: a 2D placement that keeps a
    part of the source, scaled by the placement's scale factor ((1, 1) without an extractor). Base is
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

    /** The source's size times the scale; (0, 0) without a source. */
    glm::vec2 getSize() const override
    {
        auto* source = getSourceCanvas();
        return source != nullptr ? source->getSize() * getScale() : glm::vec2();
    }

    /** The source's resolution times the scale; (0, 0) without a source. */
    glm::vec2 getResolution() const override
    {
        auto* source = getSourceCanvas();
        return source != nullptr ? source->getResolution() * getScale() : glm::vec2();
    }

    /** The source's aspect ratio times scale x / scale y; 1 without a source. */
    double getAspectRatio() const override
    {
        auto* source = getSourceCanvas();

        if (source == nullptr)
            return 1.0;

        const auto scale = getScale();
        return source->getAspectRatio() * (double) scale.x / (double) scale.y;
    }

private:
    glm::vec2 getScale() const
    {
        auto* extractor = getExtractor();
        return extractor != nullptr ? extractor->getScaleFactor() : glm::vec2 (1.0f, 1.0f);
    }
};

} // namespace palvo
