#pragma once

#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/View.h"

namespace palvo
{

//==============================================================================
/**
    A view that tells a canvas provider that its canvases changed (signalCanvasChanged) whenever
    an object it observes changes: a texture renderer attaches one to what its canvas depends on.
    It points to the provider, which it neither owns nor counts: the provider outlives it (it is
    the provider's member). Its other notifications keep the view's defaults. Used on the thread
    that changes the observed objects.
*/
class CanvasProviderInvalidator : public zek::View
{
public:
    explicit CanvasProviderInvalidator (CanvasProvider& providerToTell) : provider (providerToTell) {}

    void objectChanged (zek::Object&, zek::Object&) override     { provider.signalCanvasChanged(); }

private:
    CanvasProvider& provider;
};

} // namespace palvo
