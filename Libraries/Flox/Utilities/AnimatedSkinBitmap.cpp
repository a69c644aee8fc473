#include "Flox/Utilities/AnimatedSkinBitmap.h"

#include "Flox/Core/Widget.h"

namespace flox
{

AnimatedSkinBitmap::AnimatedSkinBitmap (const juce::String& path, int framesPerSecond)
    : SkinBitmap (path), fps (framesPerSecond)
{
    fps.setParent (this);
    restartTimer();
}

AnimatedSkinBitmap::~AnimatedSkinBitmap()
{
    stopTimer();
}

void AnimatedSkinBitmap::restartTimer()
{
    stopTimer();

    // A bitmap made where no message loop exists (a program without user interface loading the
    // library) could never tick: its timer is not started.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    const auto rate = fps.getValue();

    if (rate > 0)
        startTimer (1000 / rate);
}

void AnimatedSkinBitmap::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &fps)
        restartTimer();

    SkinBitmap::variableChanged (variable, changedObject);
}

void AnimatedSkinBitmap::timerCallback()
{
    ++currentFrame;

    if (getNumFrames() > 0)
        currentFrame %= getNumFrames();

    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
    {
        if (auto* widget = dynamic_cast<Widget*> (owner))
        {
            if (auto* component = widget->getComponent())
                component->repaint();

            return;
        }
    }
}

void AnimatedSkinBitmap::draw (juce::Graphics& g, int x, int y)
{
    if (getImage().isNull())
        return;

    // Only the current frame: the rest of the strip beside it would show the following frames.
    drawFrameRegion (g, currentFrame, x, y, 0, 0, getFrameWidth(), getFrameHeight());
}

AnimatedSkinBitmapClass::AnimatedSkinBitmapClass()
    : CppClassOf ({ "SkinBitmap", false, {},
                    { ZEK_VARIABLE (AnimatedSkinBitmap, fps, "PositiveInteger", false, { { "default", "50" } }) } })
{
}

} // namespace flox
