#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    The helpers-host delegate of the textures that show a pixel buffer a frame-buffer renderer may
    have drawn: that renderer sets it on its output textures to itself, and the helper-list
    operations (addHelper, addHelpersOf, clearHelpers, getHelpers) then go to it, so that helpers
    recorded while drawing into the frame buffer are found through the texture that shows it; the
    helper-state stack stays the texture's own. The delegate is not owned: whoever sets it clears it
    (or destroys the texture) before it goes. Copying a Self into another Self copies the delegate
    pointer, not the helpers.

    Self is the texture class that derives from this one. Rendering thread.
*/
template <typename Self>
class HelpersDelegatingTexture : public LeafTexture
{
public:
    /** Sends the helper-list operations to delegate (null: back to the texture's own list). A
        texture cannot be its own delegate (ignored, a caller error). */
    void setHelpersHostDelegate (HelpersHost* delegate)
    {
        // A texture that delegated to itself would forward every helper to itself for ever.
        jassert (delegate != this);

        if (delegate != this)
            helpersHostDelegate = delegate;
    }

    HelpersHost* getHelpersHostDelegate() const noexcept    { return helpersHostDelegate; }

    void addHelper (Element& element) override
    {
        if (helpersHostDelegate != nullptr)
            helpersHostDelegate->addHelper (element);
        else
            LeafTexture::addHelper (element);
    }

    void addHelpersOf (HelpersHost* other) override
    {
        if (helpersHostDelegate != nullptr)
            helpersHostDelegate->addHelpersOf (other);
        else
            LeafTexture::addHelpersOf (other);
    }

    void clearHelpers() override
    {
        if (helpersHostDelegate != nullptr)
            helpersHostDelegate->clearHelpers();
        else
            LeafTexture::clearHelpers();
    }

    const HelpersVector& getHelpers() const override
    {
        return helpersHostDelegate != nullptr ? helpersHostDelegate->getHelpers() : LeafTexture::getHelpers();
    }

    /** The object model's copy of every variable, then the target's delegate becomes this one's
        (when the target is a Self too). */
    bool copyTo (zek::Object& target) const override
    {
        if (! LeafTexture::copyTo (target))
            return false;

        if (auto* sampled = dynamic_cast<Self*> (&target); sampled != nullptr && sampled != this)
            sampled->setHelpersHostDelegate (helpersHostDelegate == sampled ? nullptr : helpersHostDelegate);

        return true;
    }

private:
    HelpersHost* helpersHostDelegate = nullptr;
};

} // namespace palvo
