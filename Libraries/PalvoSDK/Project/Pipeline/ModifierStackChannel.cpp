/*
 * Answers the channel's canvas measurements from its resolution variable and describes its
 * meta-class.
 */
#include "PalvoSDK/Project/Pipeline/ModifierStackChannel.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ModifierStackChannel::ModifierStackChannel()
{
    resolution.setParent (this);
}

ModifierStackChannel::~ModifierStackChannel() = default;

glm::vec2 ModifierStackChannel::getSize() const
{
    // Value-initialised, hence (0, 0).
    return {};
}

glm::vec2 ModifierStackChannel::getResolution() const
{
    // Read afresh on each call, so a changed resolution counts at once; 1920 by 1080 gives
    // (1920.0f, 1080.0f).
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

PALVO_DEFINE_STATIC_CLASS (ModifierStackChannel)

ModifierStackChannelClass::ModifierStackChannelClass()
    : CppClassOf ({ "Channel", false,
                    { { "friendlyName", "\"Modifier Stack Channel\"" }, { "data", "ModifierStackChannelData" } },
                    { ZEK_VARIABLE (ModifierStackChannel, resolution, "ImageResolution", false) } })
{
}

} // namespace palvo
