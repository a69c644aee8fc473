#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/ExecutionContext.h"
#include "Zek/Standard/RandomGenerator.h"

namespace zek
{

//==============================================================================
/**
    A service: a named part of the program with its own thread, execution context and random
    generator. A service is never reference-counted: upward searches for a counted owner stop at it.
    (Only what the object model needs is here so far: name, context, random generator and the
    association of a thread with its service.)
*/
class Service : public Object
{
public:
    /** Sets the object flag 0x20 and seeds the random generator with the high-resolution tick counter. */
    explicit Service (const juce::String& name = {});
    ~Service() override;

    StringObject name;

    ExecutionContext& getExecutionContext() noexcept    { return executionContext; }
    RandomGenerator& getRandomGenerator() noexcept      { return randomGenerator; }

    /** The service whose thread is calling, or null. */
    static Service* getCurrent() noexcept;

    /** Makes a service the current one of the calling thread for the lifetime of the scope (service
        threads do this for their whole run; tests use it directly). */
    class ScopedCurrent
    {
    public:
        explicit ScopedCurrent (Service* service) noexcept;
        ~ScopedCurrent();
    private:
        Service* previous;
    };

private:
    ExecutionContext executionContext;
    RandomGenerator randomGenerator;
};

/** The service whose thread is the calling thread, or null when there is none or no program exists. */
Service* getCurrentService() noexcept;

} // namespace zek
