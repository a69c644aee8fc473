#pragma once

#include "Flox/Utilities/SkinBitmap.h"
#include "Zek/Atomic/Integer.h"

#include <juce_events/juce_events.h>

namespace flox
{

//==============================================================================
/** A skin bitmap whose frames are played as an animation at fps frames per second. */
class AnimatedSkinBitmap : public SkinBitmap,
                           private juce::Timer
{
public:
    explicit AnimatedSkinBitmap (const juce::String& path = {}, int framesPerSecond = 50);
    ~AnimatedSkinBitmap() override;

    zek::PositiveInteger fps;

    /** The frame the animation shows now; advances at every tick while the animation plays. */
    int getCurrentFrame() const noexcept    { return currentFrame; }

    /** Starts or stops the animation (at fps, from one to a thousand ticks a second). */
    void setPlaying (bool shouldPlay);
    bool isPlaying() const                  { return isTimerRunning(); }

    /** Written and read in the object form, with its variables (not as a bare path). */
    void exportTo (zek::ObjectExporter& exporter) const override    { exportAsObject (exporter); }
    bool load (zek::ObjectImporter& importer) override              { return loadAsObject (importer); }

private:
    int currentFrame = 0;

    void timerCallback() override;
};

/** The meta-class "AnimatedSkinBitmap": one variable, fps (PositiveInteger, default 50). */
class AnimatedSkinBitmapClass : public zek::CppClassOf<AnimatedSkinBitmap, AnimatedSkinBitmapClass>
{
public:
    AnimatedSkinBitmapClass();
};

} // namespace flox
