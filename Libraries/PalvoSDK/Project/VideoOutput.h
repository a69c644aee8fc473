#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** An output of a project's pipeline: the `source` it shows (a content map's or a processor's
    picture, or a content area; empty: not connected) and the video output `device` it feeds,
    selected by machine and device name (which a session fills in for the outputs of the other
    machines). Made with its default constructor; as far as it is built here it sends nothing. */
class VideoOutput : public Element
{
public:
    VideoOutput();

    zek::WeakPointer<Element> source;
    DeviceSelector device;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoOutput": base "Element", `source` (WeakPointer(Element)), `device` (DeviceSelector). */
class VideoOutputClass : public zek::CppClassOf<VideoOutput, VideoOutputClass>
{ public: VideoOutputClass(); };

} // namespace palvo
