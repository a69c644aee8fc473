#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/AnimatedSkinBitmap.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    An indicator of work in progress: while its Boolean target is true it plays the animation skin
    ("working-8.png") at 10 frames a second; while it is false, or without target, it shows nothing
    and the animation stands still.

    Variable, after those of ObjectValueWidget: skin (AnimatedSkinBitmap; the constructor makes it
    at 50 frames a second, which the first update of the target turns to 10 or 0). Background: an
    opaque grey of 14/255. Message thread only.
*/
class CurrentlyWorkingWidget : public ValueWidget<zek::Boolean>
{
public:
    CurrentlyWorkingWidget();
    ~CurrentlyWorkingWidget() override;

    AnimatedSkinBitmap skin;

    /** A target is present and true. */
    bool isWorking();

    /** One frame of the skin (0 x 0 while it does not load). */
    void computeDefaultSize (int& width, int& height) override;
    /** The background, then, while working, the skin's current frame at (0, 0). */
    void paint (juce::Graphics& g) override;
    /** The attachable's update, then the animation follows the target. */
    void updateTarget() override;
    void targetChanged() override;

    /** Plays the skin at 10 frames a second while working, else stops it (0) and, when it was
        playing, repaints so that its last frame goes. */
    void updateAnimation();
};

/** The meta-class "CurrentlyWorkingWidget": base "ValueWidget(Boolean)", concrete; skin. */
class CurrentlyWorkingWidgetClass : public zek::CppClassOf<CurrentlyWorkingWidget, CurrentlyWorkingWidgetClass>
{
public:
    CurrentlyWorkingWidgetClass();
};

} // namespace flox
