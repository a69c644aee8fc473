#include "Pedid/GraphicsEnvironmentFactory.h"

#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/native/PlatformGraphicsEnvironment.h"

#include <mutex>

namespace pedid
{

GraphicsEnvironmentMakers getDefaultGraphicsEnvironmentMakers()
{
    // The back-ends of this build, one row each. Vendors come first, in order of preference.
    return {
        {
            // (vendor back-end rows)
        },
        { "Platform", createPlatformGraphicsEnvironment }
    };
}

namespace
{

struct FactoryMakersTable
{
    std::mutex lock;
    GraphicsEnvironmentMakers makers = getDefaultGraphicsEnvironmentMakers();
};

FactoryMakersTable& getFactoryMakersTable()
{
    static FactoryMakersTable table;
    return table;
}

/** Makes and initialises one back-end; null when it cannot be made or fails to initialise (it is
    then deleted without shutdown: it never came up). */
std::unique_ptr<ConcreteGraphicsEnvironment> makeInitialisedEnvironment (const GraphicsEnvironmentMakerRow& row,
                                                                         juce::String& error)
{
    if (! row.make)
        return nullptr;

    auto environment = row.make();

    if (environment == nullptr || ! environment->initialize (error))
        return nullptr;

    return environment;
}

} // namespace

GraphicsEnvironmentMakers getGraphicsEnvironmentMakers()
{
    auto& table = getFactoryMakersTable();
    std::lock_guard<std::mutex> guard (table.lock);
    return table.makers;
}

GraphicsEnvironmentMakers setGraphicsEnvironmentMakers (GraphicsEnvironmentMakers makers)
{
    auto& table = getFactoryMakersTable();
    std::lock_guard<std::mutex> guard (table.lock);
    std::swap (table.makers, makers);
    return makers;
}

ScopedGraphicsEnvironmentMakers::ScopedGraphicsEnvironmentMakers (GraphicsEnvironmentMakers makers)
    : previous (setGraphicsEnvironmentMakers (std::move (makers)))
{
}

ScopedGraphicsEnvironmentMakers::~ScopedGraphicsEnvironmentMakers()
{
    setGraphicsEnvironmentMakers (std::move (previous));
}

bool createConcreteGraphicsEnvironment (GraphicsEnvironment& holder, juce::String& error, bool forceWin32)
{
    if (holder.environment != nullptr)
    {
        error = "already initialized";
        return false;
    }

    // A copy: the back-ends initialise outside the lock, and a table set meanwhile waits for the next call.
    const auto makers = getGraphicsEnvironmentMakers();

    if (! forceWin32)
    {
        for (const auto& vendor : makers.vendors)
        {
            if (auto environment = makeInitialisedEnvironment (vendor, error))
            {
                // A vendor's success keeps the error text as it is (an earlier vendor's message stays).
                holder.environment = std::move (environment);
                return true;
            }
        }
    }

    if (auto environment = makeInitialisedEnvironment (makers.platform, error))
    {
        holder.environment = std::move (environment);
        error = {};
        return true;
    }

    return false;
}

} // namespace pedid
