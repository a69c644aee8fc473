/*
 * Parents the back pointer to its data object and declares the abstract meta-class; resetting and
 * rendering are left to derived classes.
 */
#include "PalvoSDK/Project/Pipeline/ChannelData.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ChannelData::ChannelData()
{
    channel.setParent (this);
}

ChannelData::~ChannelData() = default;

PALVO_DEFINE_STATIC_CLASS (ChannelData)

ChannelDataClass::ChannelDataClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (ChannelData, channel, "WeakPointer(Channel)", false) } })
{
}

} // namespace palvo
