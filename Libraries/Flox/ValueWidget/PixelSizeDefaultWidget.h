#pragma once

#include "Flox/ValueWidget/PixelPairDefaultWidget.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a size in pixels: "Width:", the width editor, "Height:", the height editor;
    the labels read "W" and "H" below wideLabelsWidth. The reflected widthLabel and heightLabel are
    firstLabel and secondLabel.
*/
class PixelSizeDefaultWidget : public PixelPairDefaultWidget<zek::PixelSize>
{
public:
    PixelSizeDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit PixelSizeDefaultWidget (zek::PixelSize* target);

    /** The narrowest width at which the labels read "Width:" and "Height:". */
    static constexpr int wideLabelsWidth = 180;
};

/** The meta-class "PixelSizeDefaultWidget": base "ValueWidget(PixelSize)", concrete; widthLabel and
    heightLabel, weak pointers to the static labels. */
class PixelSizeDefaultWidgetClass : public zek::CppClassOf<PixelSizeDefaultWidget, PixelSizeDefaultWidgetClass>
{
public:
    PixelSizeDefaultWidgetClass();
};

} // namespace flox
