#pragma once

#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class GraphicsRenderer;
class PipelineRenderer;

//==============================================================================
/** What one channel received during a frame: the pipeline renderer keeps one per channel, made
    as an object of the class the channel's class names in its attribute "data", resets it at the
    start of each frame, and lets the frame's elements fill it. `channel` points back to the channel.
    Abstract. Rendering thread. */
class ChannelData : public zek::Object
{
public:
    ChannelData();
    ~ChannelData() override;

    zek::WeakPointer<Channel> channel;

    /** Called on every channel's data at the start of a frame, before the frame fills it. */
    virtual void resetForFrame (juce::int64 frameNumber) = 0;
    /** Draws or applies the data. */
    virtual void render (GraphicsRenderer& renderer, PipelineRenderer& pipelineRenderer) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ChannelData": abstract, base "Object"; channel (WeakPointer(Channel)). */
class ChannelDataClass : public zek::CppClassOf<ChannelData, ChannelDataClass>
{ public: ChannelDataClass(); };

} // namespace palvo
