/*
 * Turns change notifications from the engine's list of video inputs into one atomic flag, so that
 * several changes before the next takeChange() count as a single one.
 */
#include "PalvoSDK/Engine/Device/Video/VideoInputConfigurationChangeWatcher.h"

#include "PalvoSDK/Engine/Engine.h"

namespace palvo
{

VideoInputConfigurationChangeWatcher::VideoInputConfigurationChangeWatcher (Engine& e) : engine (e)
{
}

void VideoInputConfigurationChangeWatcher::attachToConfiguration()
{
    attach (engine.configuration.videoInputs, true);
}

void VideoInputConfigurationChangeWatcher::objectChanged (zek::Object&, zek::Object& changedObject)
{
    if (&changedObject == &engine.configuration.videoInputs)
        changed = true;
}

} // namespace palvo
