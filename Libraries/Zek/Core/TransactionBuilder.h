#pragma once

#include "Zek/Core/Object.h"

namespace zek
{

//==============================================================================
/**
    What a change scope sees of the builder that its object space opened for it: the recording of
    the change in progress. Object spaces that keep transactions make the builders; this base
    records nothing.
*/
class TransactionBuilder
{
public:
    virtual ~TransactionBuilder() = default;

    /** Records an update of object from its present State to itself. */
    virtual void recordUpdate (Object& /*object*/) {}
    /** object changed from the value copy holds: the update runs from copy's State. */
    virtual void recordChangeFrom (Object& object, const Object& /*copy*/)    { object.changed(); }
    /** Captures the State of object before it changes (atomic: owned objects nested). */
    virtual void recordObject (Object& /*object*/, bool /*atomic*/, bool /*recursive*/) {}
    /** Records the update still pending, if any. */
    virtual void flushPendingUpdate() {}
    /** Whether every change made so far lies in object. */
    virtual bool changesAreWithin (Object& /*object*/)                          { return false; }
};

} // namespace zek
