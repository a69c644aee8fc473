#pragma once

#include "Zek/Core/View.h"

#include <atomic>

namespace palvo
{

class Engine;

//==============================================================================
/**
    Tells a video input that the engine's video input configurations changed: attached to the
    `videoInputs` vector of its engine's configuration, it raises its flag when the vector itself
    changes (an input added or removed, or the immediate notification of attach), not for a change
    inside one configuration. The input clears the flag and rebuilds its decoding on the rendering
    thread.

    Notified on the thread that changes the configuration; the flag may be read on any thread. The
    engine is not owned.
*/
class VideoInputConfigurationChangeWatcher : public zek::View
{
public:
    explicit VideoInputConfigurationChangeWatcher (Engine& engine);

    /** Starts watching the engine configuration's `videoInputs`, with an immediate notification (so
        that the flag is up at once). */
    void attachToConfiguration();

    /** Raises the flag when changedObject is the watched vector itself. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    /** Whether the flag was up; lowers it. */
    bool takeChange() noexcept                  { return changed.exchange (false); }
    bool hasChanged() const noexcept            { return changed.load(); }

    Engine& getEngine() const noexcept          { return engine; }

private:
    Engine& engine;
    std::atomic<bool> changed { false };
};

} // namespace palvo
