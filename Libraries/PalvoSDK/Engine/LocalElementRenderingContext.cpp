/*
 * Gives the context its class and narrows the weakly held audio output to a device.
 */
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LocalElementRenderingContext::LocalElementRenderingContext()
{
    if (auto* cls = LocalElementRenderingContextClass::getInstance())
        setClass (cls);
}

Device* LocalElementRenderingContext::getAudioOutputDevice()
{
    // Null when the pointer is empty or when its object is not an AudioDevice.
    return dynamic_cast<AudioDevice*> (audioDevice.get());
}

PALVO_DEFINE_STATIC_CLASS (LocalElementRenderingContext)

LocalElementRenderingContextClass::LocalElementRenderingContextClass() : CppClassOf ({ "RenderingContext", false, {}, {} }) {}

} // namespace palvo
