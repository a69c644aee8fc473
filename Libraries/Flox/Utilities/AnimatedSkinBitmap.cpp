#include "Flox/Utilities/AnimatedSkinBitmap.h"

namespace flox
{

AnimatedSkinBitmap::AnimatedSkinBitmap (const juce::String& path, int framesPerSecond)
    : SkinBitmap (path), fps (framesPerSecond)
{
    fps.setParent (this);
}

AnimatedSkinBitmap::~AnimatedSkinBitmap()
{
    stopTimer();
}

void AnimatedSkinBitmap::setPlaying (bool shouldPlay)
{
    if (shouldPlay)
        startTimerHz (juce::jlimit (1, 1000, (int) fps.getValue()));
    else
        stopTimer();
}

void AnimatedSkinBitmap::timerCallback()
{
    ++currentFrame;
}

AnimatedSkinBitmapClass::AnimatedSkinBitmapClass()
    : CppClassOf ({ "SkinBitmap", false, {},
                    { ZEK_VARIABLE (AnimatedSkinBitmap, fps, "PositiveInteger", false, { { "default", "50" } }) } })
{
}

} // namespace flox
