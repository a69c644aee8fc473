#pragma once

#include "Zek/Core/Object.h"
#include "Zek/Core/TransactionBuilder.h"

namespace zek
{

/**
    What an object sees of the object space it is attached to: uid registration, look-up by uid and
    the notifications of its life. The one implementation is ObjectSpace (Zek/Pointer/ObjectSpace.h),
    whose name, root and views need later modules; objects only hold and call this base.
*/
class ObjectSpaceBase : public Object
{
public:
    /** Registers a counted object under its uid (a new uid when 0). Nothing for a variable. */
    virtual void registerObject (Object& object) = 0;
    /** Removes the table entry of a uid; nothing for 0. */
    virtual void removeUid (juce::uint64 uid) = 0;
    /** The object with that uid, or null. */
    virtual Object* findObject (juce::uint64 uid) const = 0;

    virtual void objectCreated (Object& object) = 0;
    virtual void objectChanged (Object& object) = 0;
    virtual void objectRemoved (Object& object) = 0;
    virtual void objectDetached (Object& object) = 0;

    /** The space's name (its variable "name"). */
    virtual juce::String getSpaceName() const = 0;

    /** The text of the full variable address of object (an object of this space, or a variable of
        one), as reports name objects; empty when the space cannot tell. */
    virtual juce::String describeAddress (const Object& /*object*/) const     { return {}; }

    /** Opens the recording of a named change of object; null when the space records nothing. The
        builder stays valid until endTransaction. */
    virtual TransactionBuilder* beginTransaction (const juce::String& /*name*/, Object& /*object*/)   { return nullptr; }
    /** Opens a change that is replicated but not recorded for undo; null when the space records nothing. */
    virtual TransactionBuilder* beginVolatileTransaction()                                          { return nullptr; }
    /** Closes the innermost scope opened (builder: what its begin answered). */
    virtual void endTransaction (TransactionBuilder* /*builder*/) {}
};

} // namespace zek
