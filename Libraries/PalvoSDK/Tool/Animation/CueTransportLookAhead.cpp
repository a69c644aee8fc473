#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"

#include "PalvoSDK/StaticClass.h"

#include <typeinfo>

namespace palvo
{

CueTransportLookAhead::CueTransportLookAhead() = default;
CueTransportLookAhead::~CueTransportLookAhead() = default;

bool CueTransportLookAhead::isRunning()             { return false; }
double CueTransportLookAhead::getSpeed()            { return 0.0; }

//==============================================================================
SimpleCueTransportLookAhead::SimpleCueTransportLookAhead()
{
    position.setParent (this);
    speed.setParent (this);
    running.setParent (this);
    speed.setValue (SpeedFactor::normalSpeed, zek::Notify::no);
}

SimpleCueTransportLookAhead::~SimpleCueTransportLookAhead() = default;

bool SimpleCueTransportLookAhead::isRunning()       { return running.getValue(); }
double SimpleCueTransportLookAhead::getSpeed()      { return speed.getValue(); }

double SimpleCueTransportLookAhead::getPositionAt (double deltaTime)
{
    return position.getValue() + speed.getValue() * deltaTime;
}

//==============================================================================
DecoratorCueTransportLookAhead::DecoratorCueTransportLookAhead()
{
    sourceLookAhead.setParent (this);
}

DecoratorCueTransportLookAhead::~DecoratorCueTransportLookAhead() = default;

// The source's down-cast is kept for the object it was made from. The pointer tells this decorator
// (variableChanged) whenever it is repointed with notification or its target goes, so an object made
// later at the same address is never taken for the one cast; a repointing without notification shows
// as another object.
void DecoratorCueTransportLookAhead::refreshSource()
{
    auto* object = sourceLookAhead.getCachedTarget();

    if (object == nullptr)
        object = static_cast<zek::ObjectWeakPointer&> (sourceLookAhead).get();

    if (object == castObject)
        return;

    castObject = object;
    castSource = dynamic_cast<CueTransportLookAhead*> (object);
    castForwarder = castSource != nullptr && typeid (*castSource) == typeid (DecoratorCueTransportLookAhead)
                      ? static_cast<DecoratorCueTransportLookAhead*> (castSource) : nullptr;
}

void DecoratorCueTransportLookAhead::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &sourceLookAhead)
    {
        castObject = nullptr;
        castSource = nullptr;
        castForwarder = nullptr;
    }

    CueTransportLookAhead::variableChanged (variable, changedObject);
}

//==============================================================================
/**
    A question put to a decorator goes down its sources. Plain decorators only forward it, so their
    run is walked here rather than called link by link (a chain of clock bindings asks on every
    prediction); the walk ends at the first source that answers by itself, at a link without source,
    or at a plain decorator already answering, the loop that answers not running, 0 and 0. Every
    decorator walked keeps its guard set until the answer is in, as a call would.
*/
class DecoratorCueTransportLookAhead::ForwardingChain
{
public:
    enum class End { source, noSource, loop };

    explicit ForwardingChain (DecoratorCueTransportLookAhead& first)
    {
        for (auto* link = &first;;)
        {
            link->answering = true;
            marked[numMarked++] = link;
            link->refreshSource();
            auto* forwarder = link->castForwarder;

            if (link->castSource == nullptr)
            {
                end = End::noSource;
                return;
            }

            if (forwarder != nullptr && forwarder->answering)
            {
                end = End::loop;
                return;
            }

            // Past the walk's reach, the next plain decorator is called and walks on by itself.
            if (forwarder == nullptr || numMarked == maxLinks)
            {
                source = link->castSource;
                return;
            }

            link = forwarder;
        }
    }

    ~ForwardingChain()
    {
        while (numMarked > 0)
            marked[--numMarked]->answering = false;
    }

    ForwardingChain (const ForwardingChain&) = delete;
    ForwardingChain& operator= (const ForwardingChain&) = delete;

    End end = End::source;
    CueTransportLookAhead* source = nullptr;

private:
    static constexpr int maxLinks = 16;
    DecoratorCueTransportLookAhead* marked[maxLinks];
    int numMarked = 0;
};

bool DecoratorCueTransportLookAhead::isRunning()
{
    if (answering)
        return false;

    const ForwardingChain chain (*this);
    return chain.end == ForwardingChain::End::source && chain.source->isRunning();
}

double DecoratorCueTransportLookAhead::getSpeed()
{
    if (answering)
        return 0.0;

    const ForwardingChain chain (*this);

    switch (chain.end)
    {
        case ForwardingChain::End::source:      return chain.source->getSpeed();
        case ForwardingChain::End::noSource:    return SpeedFactor::normalSpeed;
        case ForwardingChain::End::loop:        break;
    }

    return 0.0;
}

double DecoratorCueTransportLookAhead::getPositionAt (double deltaTime)
{
    if (answering)
        return 0.0;

    const ForwardingChain chain (*this);
    return chain.end == ForwardingChain::End::source ? chain.source->getPositionAt (deltaTime) : 0.0;
}

//==============================================================================
ShiftAndClampCueTransportLookAhead::ShiftAndClampCueTransportLookAhead()
{
    startTime.setParent (this);
    endTime.setParent (this);
}

ShiftAndClampCueTransportLookAhead::~ShiftAndClampCueTransportLookAhead() = default;

double ShiftAndClampCueTransportLookAhead::getPositionAt (double deltaTime)
{
    const auto start = startTime.getValue();
    const auto end = endTime.getValue();
    const auto predicted = DecoratorCueTransportLookAhead::getPositionAt (deltaTime);
    const auto clamped = predicted < start ? start : (end < predicted ? end : predicted);
    return clamped - start;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (SimpleCueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (DecoratorCueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (ShiftAndClampCueTransportLookAhead)

CueTransportLookAheadClass::CueTransportLookAheadClass() : CppClassOf ({ "Object", true, {}, {} }) {}

SimpleCueTransportLookAheadClass::SimpleCueTransportLookAheadClass()
    : CppClassOf ({ "CueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (SimpleCueTransportLookAhead, position, "Seconds", false),
                      ZEK_VARIABLE (SimpleCueTransportLookAhead, speed, "SpeedFactor", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (SimpleCueTransportLookAhead, running, "Boolean", false) } })
{
}

DecoratorCueTransportLookAheadClass::DecoratorCueTransportLookAheadClass()
    : CppClassOf ({ "CueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (DecoratorCueTransportLookAhead, sourceLookAhead, "WeakPointer(CueTransportLookAhead)", false) } })
{
}

ShiftAndClampCueTransportLookAheadClass::ShiftAndClampCueTransportLookAheadClass()
    : CppClassOf ({ "DecoratorCueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (ShiftAndClampCueTransportLookAhead, startTime, "Seconds", false),
                      ZEK_VARIABLE (ShiftAndClampCueTransportLookAhead, endTime, "Seconds", false) } })
{
}

} // namespace palvo
