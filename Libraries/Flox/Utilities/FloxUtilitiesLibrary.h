#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

//==============================================================================
/**
    The library "Utilities": the skin bitmaps, the widget backgrounds, the button styles and
    buttons, the search classes, the cable layouts, the toolbar fillers and the widget picker, registered in
    this order: SkinBitmap, AnimatedSkinBitmap, FixedSizeAlphabetBitmap, GradientBitmap,
    ClassRelevances, SearchInterface, ClassSearchInterface, SearchWidget, SkinnedBorder,
    SkinFittingType, FittedSkinBitmap, UniformWidgetBackground, SkinnedWidgetBackground,
    DebugRefreshRateWidgetBackground, NoTargetWidget, EditionMode, SkinChoice, LanguageChoice, Button, ButtonStyle, TextButtonStyle,
    ImageButtonStyle, LabeledImageButtonStyle, HyperlinkButton, CablePath, CablesLayoutAlgorithm,
    StraightCablesLayoutAlgorithm, AStarCablesLayoutAlgorithm, SpacerWidget, ToolbarSeparator,
    WidgetPickerEnablement, WidgetPickerButton. Its destructor removes them in the
    reverse order.
*/
class FloxUtilitiesLibrary : public zek::Library
{
public:
    FloxUtilitiesLibrary();
    ~FloxUtilitiesLibrary() override;

    juce::String getLibraryName() const override    { return "Utilities"; }
};

} // namespace flox
