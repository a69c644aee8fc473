#pragma once

#include "Flox/Utilities/SkinBitmap.h"
#include "Zek/Atomic/Integer.h"

#include <juce_events/juce_events.h>

namespace flox
{

//==============================================================================
/**
    A skin bitmap whose frames are played as an animation: a JUCE timer ticks fps times a second
    (every 1000 / fps milliseconds, whole milliseconds; fps 0 stands still), each tick shows the
    next frame, wrapping after the last, and repaints the widget that shows the bitmap (its owner
    when that is a widget, else the nearest widget above it).

    The timer starts at construction and again whenever fps changes; it stops with the object. The
    current frame is not saved. Message thread only; the timer's callback runs there too.
*/
class AnimatedSkinBitmap : public SkinBitmap,
                           private juce::Timer
{
public:
    explicit AnimatedSkinBitmap (const juce::String& path = {}, int framesPerSecond = 50);
    ~AnimatedSkinBitmap() override;

    zek::PositiveInteger fps;

    /** The frame the animation shows now, 0 at first. */
    int getCurrentFrame() const noexcept    { return currentFrame; }

    /** Whether the timer runs, and its interval in milliseconds (0 while it is stopped). */
    bool isPlaying() const                  { return isTimerRunning(); }
    int getTickInterval() const noexcept    { return getTimerInterval(); }

    /** Draws the current frame alone, unscaled, with its top-left corner at (x, y); nothing
        without an image. */
    void draw (juce::Graphics& g, int x, int y) override;

    /** A change of fps restarts the timer at the new rate (or stops it for 0). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Written and read in the object form, with its variables (not as a bare path). */
    void exportTo (zek::ObjectExporter& exporter) const override    { exportAsObject (exporter); }
    bool load (zek::ObjectImporter& importer) override              { return loadAsObject (importer); }

private:
    int currentFrame = 0;

    void restartTimer();
    void timerCallback() override;
};

/** The meta-class "AnimatedSkinBitmap": one variable, fps (PositiveInteger, default 50). */
class AnimatedSkinBitmapClass : public zek::CppClassOf<AnimatedSkinBitmap, AnimatedSkinBitmapClass>
{
public:
    AnimatedSkinBitmapClass();
};

} // namespace flox
