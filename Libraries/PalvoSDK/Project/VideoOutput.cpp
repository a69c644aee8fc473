/*
 * Makes the output the parent of its two variables and declares both in the meta-class, under the
 * names and classes that reflection reads.
 */
#include "PalvoSDK/Project/VideoOutput.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoOutput::VideoOutput()
{
    source.setParent (this);
    device.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (VideoOutput)

VideoOutputClass::VideoOutputClass()
    : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (VideoOutput, source, "WeakPointer(Element)", false),
                                              ZEK_VARIABLE (VideoOutput, device, "DeviceSelector", false) } })
{
}

} // namespace palvo
