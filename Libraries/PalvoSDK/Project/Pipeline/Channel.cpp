#include "PalvoSDK/Project/Pipeline/Channel.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Channel::Channel()
{
    isDefaultTarget.setParent (this);
    isRequiredLocally.setParent (this);
}

Channel::~Channel() = default;

Channel3d::Channel3d() = default;

PALVO_DEFINE_STATIC_CLASS (Channel)
PALVO_DEFINE_STATIC_CLASS (Channel3d)

ChannelClass::ChannelClass()
    : CppClassOf ({ "AnnotatedElement", true, {},
                    { ZEK_VARIABLE (Channel, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Channel, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

Channel3dClass::Channel3dClass()
    : CppClassOf ({ "Channel", false, { { "friendlyName", "\"3D Channel\"" } }, {} })
{
}

} // namespace palvo
