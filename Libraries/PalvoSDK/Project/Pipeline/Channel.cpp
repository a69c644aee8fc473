/*
 * Sets up the variables of a channel, builds its full name by climbing through the channels around
 * it, and declares its meta-class.
 */
#include "PalvoSDK/Project/Pipeline/Channel.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

Channel::Channel()
{
    // Must equal the "default" declared for opacity in ChannelClass, or a new channel would
    // already count as changed.
    opacity.setValue (1.0, zek::Notify::no);

    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &signalMode, &isDefaultTarget, &isRequiredLocally })
        variable->setParent (this);
}

Channel::~Channel() = default;

juce::String Channel::getFullName() const
{
    // Each call adds one name and leaves the rest to the nearest channel above: "Top" appends
    // "/Top" to the "Front/Left" that "Left" returns. The outermost channel ends the recursion.
    if (auto* outer = zek::findAncestorOfType<Channel> (*this, -1))
        return outer->getFullName() + "/" + getName();

    return getName();
}

PALVO_DEFINE_STATIC_CLASS (Channel)

ChannelClass::ChannelClass()
    : CppClassOf ({ "AnnotatedElement", true, {},
                    { ZEK_VARIABLE (Channel, opacity, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "oftenAnimated", "true" },
                                      { "displayInRedIfDifferentFromDefaultValue", "true" } }),
                      ZEK_VARIABLE (Channel, signalMode, "VideoSignalMode", false),
                      ZEK_VARIABLE (Channel, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Channel, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
