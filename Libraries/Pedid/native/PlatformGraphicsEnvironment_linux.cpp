#include "Pedid/native/PlatformGraphicsEnvironment.h"

#include "Pedid/GraphicsCard.h"

namespace pedid
{

namespace
{

/** Stands in for the Linux back-end until it is built: an environment that initialises with no cards. */
class EmptyLinuxGraphicsEnvironment final : public ConcreteGraphicsEnvironment
{
public:
    bool initialize (juce::String&) override { return true; }
    bool shutdown() override { return true; }
    size_t getNumberOfGraphicsCards() override { return 0; }
    GraphicsCard* getGraphicsCard (size_t) override { return nullptr; }
};

} // namespace

std::unique_ptr<ConcreteGraphicsEnvironment> createPlatformGraphicsEnvironment()
{
    return std::make_unique<EmptyLinuxGraphicsEnvironment>();
}

} // namespace pedid
