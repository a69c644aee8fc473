#pragma once

#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

class Document;

/**
    The engine program's service that owns the engine and produces its frames. Its variables:
    `dataSpace` (the object space "data", whose root is the data root directory),
    `documentsWithUnsavedChanges` (Selection(Document)), `engineSpace` (the object space "engine",
    whose root is the engine), `graphicsContext` and `standardResources` (owned pointers).

    This form holds the service's state only: building one starts no thread and opens nothing, and
    its life cycle (initialise, frame step, shutdown) is the rendering service's own work.
*/
class RenderingService : public zek::Service
{
public:
    /** How a service is built: driven by its caller's thread instead of its own, and the project
        file to open once the media are loaded (none by default). */
    struct Options
    {
        bool callerDriven = false;
        juce::File projectFileToOpen {};
    };

    /** An empty name and the default options. */
    RenderingService();
    RenderingService (const juce::String& name, Options options);
    ~RenderingService() override;

    zek::ObjectSpace dataSpace { "data" };
    zek::Selection<Document> documentsWithUnsavedChanges;
    zek::ObjectSpace engineSpace { "engine" };
    zek::ObjectOwnedPointer graphicsContext;
    zek::ObjectOwnedPointer standardResources;

    bool isCallerDriven() const noexcept            { return options.callerDriven; }
    const juce::File& getProjectFileToOpen() const noexcept { return options.projectFileToOpen; }
    /** When the service was built (JUCE milliseconds). */
    juce::int64 getStartTime() const noexcept       { return startTime; }

    static zek::Class* getStaticClass() noexcept;

private:
    const Options options;
    const juce::int64 startTime;
};

/** The meta-class "RenderingService" (base "Service"): a new instance has an empty name and the
    default options. */
class RenderingServiceClass : public zek::CppClassOf<RenderingService, RenderingServiceClass>
{ public: RenderingServiceClass(); };

} // namespace palvo
