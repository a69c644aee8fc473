// Loads arbitrary State text into an element that has a main animation and a playable transport of
// its own, as a stored document gives it: its tools (animation banks whose stored lists may hold
// standalone players of older documents, under either name, any number of them), an older
// "timeline", a stored "standalonePlayer". Then it asks what the engine asks of such an element.
// Whatever the text says, nothing reads out of bounds, a moved player plays the owner's transport,
// no bank keeps anything but animations, and "transport" and "timeline" answer through the main
// animation as they should.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/ToolLookup.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cstdlib>

namespace
{
    /** The element the documents describe: a main animation, a playable transport, tools. */
    class FuzzAnimationOwner : public palvo::MainAnimationElement<palvo::AnnotatedElement>
    {
    public:
        FuzzAnimationOwner()                        { transport.setParent (this); }
        ~FuzzAnimationOwner() override              { transport.setParent (nullptr); }

        palvo::StandalonePlayableCueTransport transport;
    };

    class FuzzAnimationOwnerClass : public zek::CppClassOf<FuzzAnimationOwner, FuzzAnimationOwnerClass>
    {
    public:
        FuzzAnimationOwnerClass()
            : CppClassOf ({ "AnnotatedElement", false, {},
                            { ZEK_VARIABLE (FuzzAnimationOwner, mainAnimation, "MainAnimationOwnedPointer", false),
                              ZEK_VARIABLE (FuzzAnimationOwner, transport, "StandalonePlayableCueTransport", false) } }) {}
    };

    const zek::LibraryRegistration fuzzRegistrations[] = { zek::registerClass<FuzzAnimationOwnerClass> ("FuzzAnimationOwner") };

    class FuzzAnimationOwnerLibrary : public zek::Library
    {
    public:
        FuzzAnimationOwnerLibrary()                     { addRegistrations (fuzzRegistrations); }
        juce::String getLibraryName() const override    { return "AnimationBankStateFuzzer"; }
    };

    void initialiseOnce()
    {
        static const bool initialised = []
        {
            palvo::fuzz::initialiseSdkObjectModelOnce();
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FuzzAnimationOwnerLibrary>());
            return true;
        }();
        juce::ignoreUnused (initialised);
    }

    const char* const classNames[] = { "FuzzAnimationOwner" };

    void useLoadedObject (zek::Object& object)
    {
        auto& owner = dynamic_cast<FuzzAnimationOwner&> (object);

        if (auto* player = owner.transport.getPlayer(); player != nullptr && player->getTarget() != &owner.transport)
            std::abort();

        for (auto* tool : palvo::collectTools (&owner, palvo::AnimationBank::getStaticClass()))
        {
            auto& bank = dynamic_cast<palvo::AnimationBank&> (*tool);

            for (int i = 0; i < bank.animations.getNumElements(); ++i)
                if (dynamic_cast<palvo::Animation*> (bank.animations.getElement (i)) == nullptr)
                    std::abort();

            juce::ignoreUnused (bank.getIntensityVariable());
        }

        auto* main = owner.mainAnimation.get();
        auto* cue = dynamic_cast<palvo::Cue*> (main);

        if (owner.findVariable ("timeline") != dynamic_cast<palvo::TimelineCue*> (main)
            || (cue != nullptr && owner.findVariable ("transport") != &cue->transport)
            || (cue == nullptr && owner.findVariable ("transport") != &owner.transport)
            || (cue != nullptr) != (owner.getTimeBase (owner) != nullptr)
            || palvo::getMainAnimation (owner) != main)
            std::abort();

        juce::ignoreUnused (palvo::findTool (&owner, palvo::AnimationBank::getStaticClass()));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    initialiseOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}
