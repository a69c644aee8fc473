#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/** A channel of a pipeline: a named destination that content is pushed into during a frame, and an
    element that scopes the elements inside it. `opacity` and `signalMode` say how it is shown. Its
    two flags belong to the pipeline, never to the user: `isDefaultTarget` is true exactly for the
    channel that the pipeline parameters' `default3dChannel` designates, `isRequiredLocally` for the
    channels this machine must render. Abstract. Rendering thread. */
class Channel : public AnnotatedElement
{
public:
    Channel();
    ~Channel() override;

    zek::Percentage opacity;
    VideoSignalMode signalMode;
    zek::Boolean isDefaultTarget, isRequiredLocally;

    /** The name, prefixed by the full name of the nearest channel above and "/" when the channel
        is nested in another ("Front/Left/Top"). */
    juce::String getFullName() const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel": abstract, base "AnnotatedElement"; opacity (Percentage, 1.0, advanced,
    often animated, shown in red when changed), signalMode (VideoSignalMode), isDefaultTarget and
    isRequiredLocally (Boolean, read-only, advanced). */
class ChannelClass : public zek::CppClassOf<Channel, ChannelClass>
{ public: ChannelClass(); };

} // namespace palvo
