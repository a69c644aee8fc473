#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class TextureGenerator;
class VideoSignalModeClass;

//==============================================================================
/** What a video output shows: "content" 0 (what it is given, the initial value), "testPattern" 1,
    "black" 2, "white" 3. The elements have no labels. */
class VideoSignalMode : public zek::Enumeration
{
public:
    enum : int { content = 0, testPattern = 1, black = 2, white = 3 };
    explicit VideoSignalMode (juce::int64 initialValue = content);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Decides what a video output shows: `signalMode` (VideoSignalMode, the content by default),
    `freeze` (Boolean: hold the last frame) and `testPattern`, the texture generator that draws the
    test pattern (owned, read-only, shown in the element tree). A monitor made through its class gets
    a TestPatternTextureGenerator with its resolution text and both bars on; one made with new has
    none. Used on the thread of the output that holds it.
*/
class VideoSignalMonitor : public zek::Object
{
public:
    VideoSignalMonitor();
    ~VideoSignalMonitor() override;

    VideoSignalMode signalMode;
    zek::Boolean freeze;
    zek::OwnedPointer<TextureGenerator> testPattern;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoSignalMode": its elements in value order, with no labels. */
class VideoSignalModeClass : public zek::EnumerationClassOf<VideoSignalMode, VideoSignalModeClass>
{ public: VideoSignalModeClass(); };
/** The meta-class "VideoSignalMonitor" (base "Object"). */
class VideoSignalMonitorClass : public zek::CppClassOf<VideoSignalMonitor, VideoSignalMonitorClass>
{ public: VideoSignalMonitorClass(); };

} // namespace palvo
