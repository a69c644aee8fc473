#pragma once

#include "Flox/ValueWidget/PixelPairDefaultWidget.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a position in pixels: "x =", the x editor, "y =", the y editor; the labels
    read "x" and "y" below wideLabelsWidth. The reflected xLabel and yLabel are firstLabel and
    secondLabel.
*/
class PixelPointDefaultWidget : public PixelPairDefaultWidget<zek::PixelPoint>
{
public:
    PixelPointDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit PixelPointDefaultWidget (zek::PixelPoint* target);

    /** The narrowest width at which the labels read "x =" and "y =". */
    static constexpr int wideLabelsWidth = 120;
};

/** The meta-class "PixelPointDefaultWidget": base "ValueWidget(PixelPoint)", concrete; xLabel and
    yLabel, weak pointers to the static labels. */
class PixelPointDefaultWidgetClass : public zek::CppClassOf<PixelPointDefaultWidget, PixelPointDefaultWidgetClass>
{
public:
    PixelPointDefaultWidgetClass();
};

} // namespace flox
