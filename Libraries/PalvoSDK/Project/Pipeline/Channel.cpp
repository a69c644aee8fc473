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

PALVO_DEFINE_STATIC_CLASS (Channel)

ChannelClass::ChannelClass()
    : CppClassOf ({ "AnnotatedElement", true, {},
                    { ZEK_VARIABLE (Channel, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Channel, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
