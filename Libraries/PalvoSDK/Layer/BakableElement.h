#pragma once

#include "PalvoSDK/Element/ElementBaker.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    An element of class Base that can be baked into a video file by its `baker` (an owned pointer to
    BakerType): while the baker's proxy is in use (a baker is set and its `useProxy` is on), the
    bake replaces the live content. The element's loading, activation and per-frame steps wrap hooks
    of their own around the baker's:
    - preload, unload, activate, deactivate: the baker's operation of the same name first (when a
      baker is set), then preloadContent, unloadContent, activateContent, deactivateContent;
    - postUpdate: while a bake is loaded (the baker's local space holds a root element) the baker's
      per-frame update runs instead of the element's own; otherwise, when the proxy is in use and its
      bake file exists, the baker loads the bake, and postUpdateContent runs;
    - checkStatus: the element's check, then the bake's when one is loaded.
    The concrete class declares `baker` in its meta-class table. Rendering thread, except editing.
*/
template <class BakerType, class Base>
class BakableElement : public Base
{
public:
    BakableElement()                                    { baker.setParent (this); }
    ~BakableElement() override                          { baker.setParent (nullptr); }

    zek::OwnedPointer<BakerType> baker;

    //==============================================================================
    virtual void postUpdateContent (FrameInformation& frame)    { Base::postUpdate (frame); }
    virtual bool preloadContent()                               { return Base::preload(); }
    virtual void unloadContent()                                { Base::unload(); }
    virtual bool activateContent()                              { return true; }
    virtual void deactivateContent()                            {}

    /** Whether a baker is set with its `useProxy` on. */
    bool isProxyInUse() const
    {
        auto* held = baker.get();
        return held != nullptr && held->useProxy.getValue();
    }

    /** The element playing the bake, or null while no bake is loaded. */
    Element* getBakeRoot() const
    {
        auto* held = baker.get();
        return held != nullptr ? held->localSpace.getRootElement() : nullptr;
    }

    //==============================================================================
    void postUpdate (FrameInformation& frame) override
    {
        auto* held = baker.get();

        if (getBakeRoot() != nullptr)
        {
            held->updateLocalElement (frame);
            return;
        }

        if (isProxyInUse() && held->hasBakeFile())
            held->startLocalElement();

        postUpdateContent (frame);
    }

    bool preload() override
    {
        if (auto* held = baker.get())
            held->preloadProxy();

        return preloadContent();
    }

    void unload() override
    {
        if (auto* held = baker.get())
            held->unloadProxy();

        unloadContent();
    }

    bool activate() override
    {
        if (auto* held = baker.get())
            held->activateProxy();

        return activateContent();
    }

    void deactivate() override
    {
        if (auto* held = baker.get())
            held->deactivateProxy();

        deactivateContent();
    }

    bool checkStatus (zek::SuccessStatus& status) override
    {
        if (! Base::checkStatus (status))
            return false;

        auto* held = baker.get();
        return getBakeRoot() == nullptr || held->checkLocalElementStatus (status);
    }
};

} // namespace palvo
