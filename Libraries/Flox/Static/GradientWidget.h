#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/GradientBitmap.h"

namespace flox
{

//==============================================================================
/**
    A skin image stretched over the whole widget, above its background: the gradients of panels.
    Measured as the image (100 x 100 without one).

    Variable: skin (GradientBitmap). Message thread only.
*/
class GradientWidget : public LegacyWidget
{
public:
    GradientWidget();

    GradientBitmap skin;

    /** The image's size, or 100 x 100 without an image. */
    void computeDefaultSize (int& width, int& height) override;
    /** The background, then the image stretched into (0, 0, width, height). */
    void paint (juce::Graphics& g) override;
};

/** The meta-class "GradientWidget": creatable, base "LegacyWidget"; variable skin. */
class GradientWidgetClass : public zek::CppClassOf<GradientWidget, GradientWidgetClass>
{
public:
    GradientWidgetClass();
};

} // namespace flox
