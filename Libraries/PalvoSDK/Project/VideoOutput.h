#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"

namespace palvo
{

//==============================================================================
/** An output of a project's pipeline: the video output `device` it feeds, selected by machine and
    device name (which a session fills in for the outputs of the other machines). Made with its
    default constructor; as far as it is built here it sends nothing. */
class VideoOutput : public Element
{
public:
    VideoOutput();

    DeviceSelector device;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoOutput": base "Element", `device` (DeviceSelector). */
class VideoOutputClass : public zek::CppClassOf<VideoOutput, VideoOutputClass>
{ public: VideoOutputClass(); };

} // namespace palvo
