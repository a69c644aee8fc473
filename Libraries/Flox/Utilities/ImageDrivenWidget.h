#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/SkinBitmap.h"

#include <utility>

namespace flox
{

//==============================================================================
/**
    A widget drawn as one frame of a skin image: a strip of equal frames (see SkinBitmap), of which
    getFrameIndex() picks the one that shows the current value. Base is the widget class it extends
    (a LegacyWidget); the concrete class passes the image's name and declares the member skin as its
    variable "skin".

    The widget measures one frame (100 x 100 while the image is missing) and draws the frame
    centred, at negative offsets when the widget is smaller than the frame; a missing image draws no
    frame. A new image makes the widget's default size change.

    Message thread only.
*/
template <class Base>
class ImageDrivenWidget : public Base
{
public:
    template <class... BaseArguments>
    explicit ImageDrivenWidget (const juce::String& imageName, BaseArguments&&... arguments)
        : Base (std::forward<BaseArguments> (arguments)...),
          skin (imageName)
    {
        skin.setParent (this);
    }

    /** The frame, of numFrames, that shows the current value. */
    virtual int getFrameIndex (int numFrames) = 0;

    /** The image, loaded on first use. */
    SkinBitmap skin;

    //==============================================================================
    /** One frame's size; 100 x 100 while the image is missing. */
    void computeDefaultSize (int& width, int& height) override
    {
        if (! isSkinLoaded())
        {
            width = 100;
            height = 100;
            return;
        }

        width = skin.getFrameWidth();
        height = skin.getFrameHeight();
    }

    /** The widget's own painting (its background), then the chosen frame centred. */
    void paint (juce::Graphics& g) override
    {
        LegacyWidget::paint (g);

        if (! isSkinLoaded())
            return;

        const int x = (this->getWidth() - skin.getFrameWidth()) / 2;
        const int y = (this->getHeight() - skin.getFrameHeight()) / 2;
        skin.drawFrame (g, getFrameIndex (skin.getNumFrames()), x, y, 1.0f);
    }

    /** A change of the image changes the default size; other changes go to Base. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        if (&variable == &skin)
        {
            this->defaultSizeChanged();
            return;
        }

        Base::variableChanged (variable, changedObject);
    }

private:
    bool isSkinLoaded()
    {
        skin.ensureLoaded();
        return skin.getNumFrames() > 0 && skin.getImage().isValid();
    }
};

} // namespace flox
