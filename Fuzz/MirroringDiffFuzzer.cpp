// Feeds difference messages (and any other message a peer may send) from a remote peer into a
// mirrored object space. The input is the State text of a message. Whatever it holds must give
// changes or reports, never a crash or a leak, and it may change only the space that mirrors the
// peer: a second space of the same service, which the peer was not allowed to mirror, must come out
// exactly as it went in.

#include "FuzzInput.h"

#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <cstdlib>

namespace
{
    using namespace zek;

    class FuzzItem : public Object
    {
    public:
        Integer value;
        OwnedVector<FuzzItem> items;
        ObjectWeakPointer link;
    };

    class FuzzItemClass : public CppClassOf<FuzzItem, FuzzItemClass>
    {
    public:
        FuzzItemClass() : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (FuzzItem, value, "Integer", false),
            ZEK_VARIABLE (FuzzItem, items, "OwnedVector(FuzzItem)", false),
            ZEK_VARIABLE (FuzzItem, link, "ObjectWeakPointer", false) } }) {}
    };

    /** A service with the mirrored space "data" and the space "other" that no peer may touch. */
    class FuzzService : public Service
    {
    public:
        FuzzService() : Service ("fuzz")
        {
            for (auto* space : { &data, &other })
            {
                space->setParent (this);
                space->setOwnerService (this);
            }

            data.name.setValue ("data", Notify::no);
            other.name.setValue ("other", Notify::no);
        }

        ObjectSpace data, other;
    };

    class FuzzServiceClass : public CppClassOf<FuzzService, FuzzServiceClass>
    {
    public:
        FuzzServiceClass() : CppClassOf ({ "Service", true, {}, {
            ZEK_VARIABLE (FuzzService, data, "ObjectSpace", false),
            ZEK_VARIABLE (FuzzService, other, "ObjectSpace", false) } }) {}
    };

    class FuzzLibrary : public Library
    {
    public:
        FuzzLibrary()
        {
            addClass<FuzzItemClass> ("FuzzItem");
            addClass<FuzzServiceClass> ("FuzzService");
        }

        juce::String getLibraryName() const override    { return "MirroringFuzz"; }
    };

    /** The remote peer whose messages the space "data" accepts. */
    class Peer : public StoreMessageProcessor,
                 public MessageOrigin
    {
    public:
        ObjectSpaceScope* getObjectSpaceScope (Service& receiver) override  { return &receiver; }
        juce::String getOriginName() const override                        { return "peer"; }
    };

    /** A root of uid 1 holding items of fixed uids 2..4 (one nested). */
    void fill (ObjectSpace& space, juce::uint64 firstUid)
    {
        auto* root = new FuzzItem();
        root->setClass (FuzzItemClass::getInstance());

        for (juce::uint64 i = 0; i < 2; ++i)
        {
            auto* item = new FuzzItem();
            item->setUid (firstUid + i);
            item->value.setValue ((juce::int64) i, Notify::no);
            root->items.append (item, false);
        }

        auto* nested = new FuzzItem();
        nested->setUid (firstUid + 2);
        dynamic_cast<FuzzItem*> (root->items.getElement (0))->items.append (nested, false);
        space.setRootObject (root, true);
    }

    StatePtr snapshot (ObjectSpace& space)
    {
        return StateObjectExporter::objectToState (space.getRootPointer(), ObjectExporter::exportReadOnlyVariables
                                                                            | ObjectExporter::exportNumChanges, true);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zek::fuzz::initialiseObjectModelOnce();
    TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FuzzLibrary>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto input = zek::fuzz::inputAsText (data, size, 1u << 16);

    if (! input)
        return 0;

    ToStringExecutionContext context;
    auto state = State::readFromText (context, *input, "Fuzz");

    if (state == nullptr)
        return 0;

    Peer peer;

    {
        FuzzService service;
        const Service::ScopedCurrent current (&service);
        fill (service.data, 2);
        fill (service.other, 2);
        service.data.setMirroringSource (&peer);

        const auto otherBefore = snapshot (service.other);
        const auto otherUids = service.other.getNumObjects();

        if (auto* created = createObjectFromState (context, state, false, &service))
        {
            if (auto* message = dynamic_cast<Message*> (created))
            {
                message->setOrigin (&peer);
                message->execute (context);
            }

            created->destroy();
        }

        // The space the peer may not mirror is untouched.
        if (! snapshot (service.other)->equals (*otherBefore) || service.other.getNumObjects() != otherUids)
            std::abort();

        service.data.clear();
        service.other.clear();
    }

    return 0;
}
