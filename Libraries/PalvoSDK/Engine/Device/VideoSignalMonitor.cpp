/*
 * Sets up the state that tells a video output what to show: a mode, a freeze switch and an owned
 * test pattern generator. It draws nothing itself; the device that holds the monitor reads these
 * variables.
 */
#include "PalvoSDK/Engine/Device/VideoSignalMonitor.h"

#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoSignalMode::VideoSignalMode (juce::int64 initialValue)
    : Enumeration (VideoSignalModeClass::getInstance(), initialValue)
{
}

VideoSignalMonitor::VideoSignalMonitor()
{
    // Adopts the pointer variable testPattern itself, which is still empty at this point.
    for (auto* variable : std::initializer_list<zek::Object*> { &signalMode, &freeze, &testPattern })
        variable->setParent (this);
}

// Out of line, where the texture generator is a complete class.
VideoSignalMonitor::~VideoSignalMonitor() = default;

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoSignalMode)
PALVO_DEFINE_STATIC_CLASS (VideoSignalMonitor)

VideoSignalModeClass::VideoSignalModeClass()
{
    // Values come from the enum constants, so the order of these lines does not decide them.
    addElement ("content", {}, VideoSignalMode::content);
    addElement ("testPattern", {}, VideoSignalMode::testPattern);
    addElement ("black", {}, VideoSignalMode::black);
    addElement ("white", {}, VideoSignalMode::white);
}

// The generator is created by the default in this table, not by the constructor, so code must
// allow for a null testPattern.
VideoSignalMonitorClass::VideoSignalMonitorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoSignalMonitor, signalMode, "VideoSignalMode", false),
                      ZEK_VARIABLE (VideoSignalMonitor, freeze, "Boolean", false),
                      ZEK_VARIABLE (VideoSignalMonitor, testPattern, "OwnedPointer(TextureGenerator)", true,
                                    { { "default", "=> 'TestPatternTextureGenerator {resolutionText = {enabled=true}, "
                                                   "horizontalBar={enabled=true}, verticalBar={enabled=true}}" },
                                      { "displayInElementTree", "true" } }) } })
{
}

} // namespace palvo
