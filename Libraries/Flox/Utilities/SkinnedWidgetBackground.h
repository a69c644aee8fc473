#pragma once

#include "Flox/Core/WidgetBackground.h"
#include "Flox/Utilities/FittedSkinBitmap.h"

namespace flox
{

//==============================================================================
/**
    A background drawn from a skin image: its variable skin, a FittedSkinBitmap (nine-slice with
    corners of 50 pixels unless told otherwise), drawn over the widget's component. Where the layout
    options move the component inside the widget's stored bounds, the drawing moves by the same
    offset (component position minus bounds position).

    It is opaque when the image has no alpha channel; a change of the skin repaints the widget and
    updates its opacity. Message thread only.
*/
class SkinnedWidgetBackground : public WidgetBackground
{
public:
    /** Sliced with corners of 50, no image. */
    SkinnedWidgetBackground();
    /** Sliced with corners of borderSize, the image of path (relative to the skin folder). */
    SkinnedWidgetBackground (const juce::String& path, int borderSize);

    FittedSkinBitmap skin;

    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;

    /** The image (loaded when needed) has no alpha channel; false without an image. */
    bool isOpaque() override;

    /** A change of skin repaints the widget and updates its opacity. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "SkinnedWidgetBackground": one variable, skin (FittedSkinBitmap). */
class SkinnedWidgetBackgroundClass : public zek::CppClassOf<SkinnedWidgetBackground, SkinnedWidgetBackgroundClass>
{
public:
    SkinnedWidgetBackgroundClass();
};

} // namespace flox
