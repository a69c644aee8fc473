#pragma once

#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/Size2d.h"

#include <glm/vec2.hpp>

namespace palvo
{

class Canvas2dSizeClass;
class CanvasValue;

//==============================================================================
/**
    A size relative to the canvas of its element: a Size2d whose width is a HorizontalCanvasValue and
    whose height a VerticalCanvasValue (fractions of the canvas). While a pixel or meter amount waits
    for the canvas, the size saves the amounts in their unit ({unit = pixels, width = 1920,
    height = 1080, linked = false}), and a State with a "unit" (or of version 1, in percents) is read
    in that unit and converted through the canvas.
*/
class Canvas2dSize : public Size2d
{
public:
    Canvas2dSize();
    ~Canvas2dSize() override;

    CanvasValue& getWidthValueObject() const noexcept;
    CanvasValue& getHeightValueObject() const noexcept;

    /** (width, height) as fractions, pending conversions tried first. */
    glm::vec2 toVec2() const;

    /** The unit in which the last loaded State gave width and height. */
    const CanvasUnit& getUnit() const noexcept      { return unit; }

    static Canvas2dSizeClass* getStaticClass() noexcept;

    //==============================================================================
    /** The pending amounts in their unit while the width waits for its canvas; else as Size2d. */
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** With a "unit" entry or version 1: the amounts in that unit; else as Size2d. */
    bool load (zek::ObjectImporter& importer) override;

private:
    CanvasUnit unit;
};

/** "Canvas2dSize" ("2D Relative Size"): base "Size2d(UnboundedPercentage)", nothing of its own. */
class Canvas2dSizeClass : public zek::CppClassOf<Canvas2dSize, Canvas2dSizeClass>
{
public:
    Canvas2dSizeClass();
};

} // namespace palvo
