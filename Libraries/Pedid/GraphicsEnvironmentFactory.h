#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"

#include <functional>
#include <memory>
#include <vector>

namespace pedid
{

class GraphicsEnvironment;

/** Makes a back-end's environment, not yet initialised; null when the back-end cannot exist here. */
using GraphicsEnvironmentMaker = std::function<std::unique_ptr<ConcreteGraphicsEnvironment>()>;

/** One row of the makers table: a back-end's name (for reports) and its maker. */
struct GraphicsEnvironmentMakerRow
{
    juce::String name;
    GraphicsEnvironmentMaker make;
};

/** The back-ends the factory tries: the vendors' in order of preference, then the platform's own. */
struct GraphicsEnvironmentMakers
{
    std::vector<GraphicsEnvironmentMakerRow> vendors;
    GraphicsEnvironmentMakerRow platform;
};

//==============================================================================
/**
    Chooses, creates and initialises the machine's back-end into the holder.

    A holder that already holds an environment: "already initialized", false, the held one
    untouched. Unless forceWin32 is true (only the platform's own back-end then), each vendor
    back-end in turn is made and initialised; the first that initialises is kept and the answer is
    true, with the error text as the back-ends left it (a failed vendor's message stays). A vendor
    back-end that fails is deleted without shutdown. Then the platform's back-end: on success the
    error text is emptied and the answer is true; on failure it is deleted and the answer is false,
    with whatever message the last back-end wrote.

    Any thread may call it, each with its own holder.
*/
bool createConcreteGraphicsEnvironment (GraphicsEnvironment& holder, juce::String& error, bool forceWin32);

/** The makers the factory uses when none were set: the vendors' back-ends of this build, then the
    platform's. */
GraphicsEnvironmentMakers getDefaultGraphicsEnvironmentMakers();

/** The makers the factory uses now. */
GraphicsEnvironmentMakers getGraphicsEnvironmentMakers();

/** Replaces the makers the factory uses (for fakes in tests and tools) and answers the previous
    ones. Any thread may call it; a factory call already running keeps the table it started with. */
GraphicsEnvironmentMakers setGraphicsEnvironmentMakers (GraphicsEnvironmentMakers makers);

//==============================================================================
/** Sets the factory's makers for its lifetime and puts the previous ones back when it goes. */
class ScopedGraphicsEnvironmentMakers
{
public:
    explicit ScopedGraphicsEnvironmentMakers (GraphicsEnvironmentMakers makers);
    ~ScopedGraphicsEnvironmentMakers();

private:
    GraphicsEnvironmentMakers previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedGraphicsEnvironmentMakers)
};

} // namespace pedid
