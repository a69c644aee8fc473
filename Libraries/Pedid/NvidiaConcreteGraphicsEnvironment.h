#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/NvidiaDriver.h"
#include "Pedid/NvidiaGraphicsCard.h"

#include <memory>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    The graphics environment over the NVIDIA driver: one card per physical GPU, in the driver's
    enumeration order, each with one output per target of the active display paths that it drives.
    It only reads: every operation that would change a display answers "not supported".

    initialize opens the driver and builds every card and output at once; nothing but the loads,
    the used memory and the operating-system identifiers is read again afterwards. The driver's
    initialise and unload run under one process-wide lock shared by all NVIDIA environments, since
    several threads (a graphics context's, the graphics-card watcher's) each hold their own
    environment. Everything else is called on the thread that owns the environment.

    Every successful initialise is paired with one unload: by shutdown, or, when initialize fails
    after opening the driver or the environment is deleted without shutdown, by initialize or the
    destructor themselves.
*/
class NvidiaConcreteGraphicsEnvironment : public ConcreteGraphicsEnvironment
{
public:
    /** An environment over this machine's driver client (NvidiaDriver::systemClient()). */
    NvidiaConcreteGraphicsEnvironment();

    /** An environment over the given driver (tests pass a fake one). */
    explicit NvidiaConcreteGraphicsEnvironment (NvidiaDriver driver);

    ~NvidiaConcreteGraphicsEnvironment() override;

    /** Opens the driver and builds the cards. Fails with "NvAPI_Initialize failure " or
        "Cannot enumerate GPUs in the system " followed by the driver's code; a driver that lists no
        GPU succeeds with no cards. A GPU whose name cannot be read is left out. */
    bool initialize (juce::String& error) override;

    /** Deletes the cards and unloads the driver; true when the driver unloaded with success. */
    bool shutdown() override;

    size_t getNumberOfGraphicsCards() override;

    /** The card at an index in enumeration order; null out of range. */
    GraphicsCard* getGraphicsCard (size_t index) override;

    /** False, 0 and false. */
    bool getCapabilityA() override;
    int getCode() override;
    bool getCapabilityB() override;

    /** Writes nothing; true. */
    bool printDisplays() override;

private:
    bool unloadDriver();

    NvidiaDriver driver;
    std::vector<std::unique_ptr<NvidiaGraphicsCard>> cards;
    bool driverInitialized = false;

    JUCE_DECLARE_NON_COPYABLE (NvidiaConcreteGraphicsEnvironment)
};

} // namespace pedid
