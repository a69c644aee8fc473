/*
 * Turns an object's contents into a sequence of begin, write and end calls and supplies two
 * receivers for it: one builds a tree of States, the other folds the calls into a 64-bit hash.
 * Each helper for a named variable opens a scope, makes its write and lets the scope close the
 * variable. Export is recursive: exportObject calls Object::exportTo, which writes back into the
 * same exporter and can reach exportObject again for nested objects. StateObjectExporter tracks
 * its position with a stack of States, so begins and ends must balance or later values land in the
 * wrong State. ComputeHashObjectExporter tracks no position and keeps just a running seed.
 */
#include "Zek/Core/ObjectExporter.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/native/TypeName.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace zek
{

//==============================================================================
void ObjectExporter::writeBooleanVariable (const juce::String& name, bool value)
{
    // The scope needs a name of its own: it then lives until the function returns, so endVariable
    // runs after the write. An unnamed temporary would close the variable before its value
    // arrived, and the value would go to the enclosing State.
    const VariableScope scope (*this, name);
    writeBoolean (value);
}

void ObjectExporter::writeIntegerVariable (const juce::String& name, juce::int32 value)
{
    const VariableScope scope (*this, name);
    writeInteger ((juce::int64) value);
}

void ObjectExporter::writeIntegerVariable (const juce::String& name, juce::int64 value)
{
    const VariableScope scope (*this, name);
    writeInteger (value);
}

void ObjectExporter::writeRealVariable (const juce::String& name, float value)
{
    const VariableScope scope (*this, name);
    // Widening float to double is exact, so 0.5f and 0.5 reach the writer as the same value and
    // also hash alike.
    writeReal ((double) value);
}

void ObjectExporter::writeRealVariable (const juce::String& name, double value)
{
    const VariableScope scope (*this, name);
    writeReal (value);
}

void ObjectExporter::writeStringVariable (const juce::String& name, const juce::String& value)
{
    const VariableScope scope (*this, name);
    writeString (value);
}

void ObjectExporter::writeStringVariable (const juce::String& name, const char* value)
{
    // A null pointer is written as an empty string, so a reader cannot tell the two apart. The
    // bytes are taken as UTF-8, and the variable is opened by the overload called here.
    writeStringVariable (name, juce::String (juce::CharPointer_UTF8 (value != nullptr ? value : "")));
}

void ObjectExporter::writeWeakPointerVariable (const juce::String& name, juce::uint64 uid)
{
    const VariableScope scope (*this, name);
    writeWeakPointer (uid);
}

void ObjectExporter::writeStateVariable (const juce::String& name, const StatePtr& state)
{
    const VariableScope scope (*this, name);
    writeState (state);
}

void ObjectExporter::writeObjectVariable (const juce::String& name, const Object& object)
{
    const VariableScope scope (*this, name);
    // An embedded variable is exported in place, into the State its name has just opened, and
    // without its class.
    exportObject (object, false);
}

void ObjectExporter::writeOwnedObjectVariable (const juce::String& name, const Object* object, Class* declaredClass)
{
    const VariableScope scope (*this, name);
    writeOwnedObject (object, declaredClass);
}

void ObjectExporter::writeBufferVariable (const juce::String& name, juce::uint64 size, const void* data, bool copy)
{
    const VariableScope scope (*this, name);
    writeBuffer (size, data, copy);
}

void ObjectExporter::writeSharedBufferVariable (const juce::String& name, const StateBuffer& shared)
{
    const VariableScope scope (*this, name);
    writeSharedBuffer (shared);
}

void ObjectExporter::exportDeclaredVariable (const VariableDeclaration& declaration, const Object& variable)
{
    if (declaration.isReadOnly() && ! hasFlag (exportReadOnlyVariables))
        return;

    // Internal variables are the object's own business: written only for the States that undo
    // puts back, never for saving or mirroring.
    if (declaration.getBooleanAttribute ("internal", false) && ! hasFlag (exportInternalVariables))
        return;

    // Both filters have run by now, before beginVariable, so a variable that is held back leaves
    // not even an empty entry under its name.
    writeObjectVariable (declaration.getName(), variable);
}

//==============================================================================
StateObjectExporter::StateObjectExporter (juce::uint32 exportFlags)
    : ObjectExporter (exportFlags)
{
    // The root is pushed here and endVariable refuses to remove it, so that front() and back()
    // have an element to return.
    stack.push_back (makeState());
}

StateObjectExporter::~StateObjectExporter() = default;

StatePtr StateObjectExporter::objectToState (const Object& object, juce::uint32 exportFlags, bool withClass)
{
    StateObjectExporter exporter (exportFlags);
    exporter.exportObject (object, withClass);
    // The caller shares ownership of the root, which lets the tree outlive this local exporter.
    return exporter.getRootState();
}

StatePtr StateObjectExporter::objectToMirroringState (const Object& object, bool includeReadOnly, bool asReferences)
{
    // Change counters are always on here. The flags come to 8 alone, 24 with read-only variables,
    // 9 with references and 25 with both. Internal variables (32) are not among them, so
    // exportDeclaredVariable skips those.
    auto exportFlags = (juce::uint32) exportNumChanges;

    if (includeReadOnly)
        exportFlags |= exportReadOnlyVariables;

    if (asReferences)
        exportFlags |= exportReferences;

    return objectToState (object, exportFlags, true);
}

StatePtr StateObjectExporter::getRootState() const
{
    return stack.front();
}

State& StateObjectExporter::current() const
{
    return *stack.back();
}

void StateObjectExporter::exportObject (const Object& constObject, bool withClass)
{
    // Exporting reads the class, which an object computes and caches on first use.
    auto& object = const_cast<Object&> (constObject);

    // Held on to: writes below push and pop, and this State is the one to finish with.
    const auto state = stack.back();
    const bool embedded = object.isVariable();

    // An embedded variable gets no uid of its own; it is reached through its owner. The change
    // counter below has no such condition and is written for embedded variables too.
    if (! hasFlag (omitUids) && ! embedded)
        state->uid = object.getUid();

    if (hasFlag (exportNumChanges))
        state->setNumChanges (object.getNumChanges());

    if (withClass)
    {
        // An object without a class is reported but still exported; its State then carries no
        // class expression.
        if (auto* cls = object.getClass())
            state->setClass (*cls);
        else
            getCurrentExecutionContext().error ("Error: object " + native::demangleTypeName (typeid (object).name()) + "has no class");
    }

    // Only embedded variables are compared with their default; an owned object is written even if
    // it equals one. Returning before exportTo leaves this State without a value, which is what
    // lets the holder's removeVoidVariables drop it afterwards.
    if (hasFlag (omitDefaultValues) && embedded)
        if (auto* defaultValue = object.getDefaultValue())
            if (defaultValue->equals (object))
                return;

    object.exportTo (*this);

    // Nested objects have swept themselves already, so one whose variables are all defaults is void
    // by now and goes from here as well.
    if (hasFlag (omitDefaultValues))
        state->removeVoidVariables();
}

void StateObjectExporter::setClass (Class& cls)
{
    current().setClass (cls);
}

void StateObjectExporter::setVersion (juce::uint64 version)
{
    current().setVersion ((juce::int64) version);
}

void StateObjectExporter::beginVariable (const juce::String& name)
{
    // The child is attached to its parent before it is pushed, because current() means the child
    // from then on. Tree and stack share the same State, so popping it later ends the writing but
    // keeps the result.
    auto child = makeState();
    current().addVariable (name, child);
    stack.push_back (std::move (child));
}

void StateObjectExporter::beginOwnedState (const juce::String& className)
{
    // Opens an owned State by hand, for writers that have a class name rather than an object.
    // There is no matching end of its own: endVariable closes it, just as it closes a variable.
    auto child = makeState();

    if (className.isNotEmpty())
    {
        juce::String error;

        // A name that does not parse leaves the child without a class expression. On reading,
        // ObjectImporter::createPointedObject then falls back to the declared class.
        if (auto* expression = ClassExpression::parse (className, error))
            child->setClassExpression (expression);
    }

    current().setOwnedState (child);
    stack.push_back (std::move (child));
}

void StateObjectExporter::endVariable()
{
    // An end without a begin is a mistake of the writer; the root stays whatever happens.
    jassert (stack.size() > 1);

    if (stack.size() > 1)
        stack.pop_back();
}

void StateObjectExporter::reserveVariables (int count)
{
    // A negative count is treated as zero.
    current().reserveVariables (juce::jmax (0, count));
}

void StateObjectExporter::writeBoolean (bool value)               { current().setBoolean (value); }
void StateObjectExporter::writeInteger (juce::int64 value)        { current().setInteger (value); }
void StateObjectExporter::writeReal (double value)                { current().setReal (value); }
void StateObjectExporter::writeString (const juce::String& value) { current().setString (value); }
void StateObjectExporter::writeClassExpression (Class& cls)       { current().setClassExpressionValue (cls); }
void StateObjectExporter::writeWeakPointer (juce::uint64 uid)     { current().setWeakPointer (uid); }
void StateObjectExporter::writeNativePointer (void* pointer)      { current().setNativePointer (pointer); }

void StateObjectExporter::writeOwnedObject (const Object* object, Class* declaredClass)
{
    if (object == nullptr)
    {
        // A null object is written as a reference with uid 0, which ObjectImporter::readObject
        // reads back as null without an error.
        writeWeakPointer (0);
        return;
    }

    // In this mode the holder's State records just the uid, and the owned object's content is not
    // visited at all.
    if (hasFlag (exportReferences))
    {
        writeWeakPointer (object->getUid());
        return;
    }

    // An object that holds itself, directly or through what it owns, is written once; inside its
    // own State it is a reference, so that writing ends.
    if (std::find (writing.begin(), writing.end(), object) != writing.end())
    {
        writeWeakPointer (object->getUid());
        return;
    }

    // The child is attached and both stacks are pushed before the export, so the nested writes
    // land in the child and the check above sees this object during its own export. The importer
    // matches this by registering a created object before loading it, which lets a reference back
    // to the holder resolve.
    auto child = makeState();
    current().setOwnedState (child);
    stack.push_back (child);
    writing.push_back (object);

    // The class is written only when the holder could not guess it from its declaration.
    exportObject (*object, const_cast<Object*> (object)->getClass() != declaredClass);

    // Both stacks are popped together. This relies on exportTo having closed each variable it
    // opened; one left open would be popped here in place of the child.
    writing.pop_back();
    stack.pop_back();
}

void StateObjectExporter::writeState (const StatePtr& state)
{
    // A null State writes nothing. Through writeStateVariable the variable still exists by name,
    // since its scope was opened first.
    if (state != nullptr)
        current().setOwnedState (state);
}

void StateObjectExporter::writeBuffer (juce::uint64 size, const void* data, bool copy)
{
    current().setBuffer (size, data, copy);
}

void StateObjectExporter::writeSharedBuffer (const StateBuffer& shared)
{
    current().setBuffer (shared);
}

//==============================================================================
namespace
{
    // The items are hashed over their little-endian bytes, whatever the machine's order.
    juce::uint64 hashOf (juce::uint64 value) noexcept
    {
        // The lowest byte comes first: 0x0102 becomes 02 01 followed by six zero bytes.
        juce::uint8 bytes[8];

        for (int i = 0; i < 8; ++i)
            bytes[i] = (juce::uint8) (value >> (8 * i));

        return codec::fnv1a (bytes, sizeof (bytes));
    }

    juce::uint64 hashOfAddress (const void* address) noexcept
    {
        // An address holds only within one run of the process, so hashes that include one must not
        // be stored or compared across runs.
        return hashOf ((juce::uint64) reinterpret_cast<std::uintptr_t> (address));
    }

    juce::uint64 hashOfText (const juce::String& text) noexcept
    {
        return hashOf ((juce::uint64) text.hashCode64());
    }
}

// The flags let read-only variables into the hash, while those declared internal stay out because
// exportInternalVariables is not set.
ComputeHashObjectExporter::ComputeHashObjectExporter()
    : ObjectExporter (exportReferences | exportReadOnlyVariables)
{
}

void ComputeHashObjectExporter::combine (juce::uint64 h) noexcept
{
    // The seed starts at 0 and carries the result of the items folded so far.
    seed = codec::combineHash (seed, h);
}

void ComputeHashObjectExporter::exportObject (const Object& object, bool)
{
    // A nested object adds nothing of its own: its content is folded in by its export.
    object.exportTo (*this);
}

void ComputeHashObjectExporter::setClass (Class& cls)
{
    combine (hashOfAddress (&cls));
}

void ComputeHashObjectExporter::beginVariable (const juce::String& name)
{
    // The name is folded in ahead of the value, so the same value under another name feeds
    // different input to the hash.
    combine (hashOfText (name));
}

void ComputeHashObjectExporter::writeBoolean (bool value)
{
    // A boolean is hashed over one byte and an integer over eight, so true and the integer 1 are
    // different input.
    const juce::uint8 byte = value ? 1 : 0;
    combine (codec::fnv1a (&byte, 1));
}

void ComputeHashObjectExporter::writeInteger (juce::int64 value)
{
    combine (hashOf ((juce::uint64) value));
}

void ComputeHashObjectExporter::writeReal (double value)
{
    // +0.0 and -0.0 are the same value and must hash alike.
    if (value == 0.0)
        value = 0.0;

    // The bit pattern is copied out with memcpy because reading a double through an integer
    // pointer is undefined behaviour in C++.
    juce::uint64 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    combine (hashOf (bits));
}

void ComputeHashObjectExporter::writeString (const juce::String& value)
{
    combine (hashOfText (value));
}

void ComputeHashObjectExporter::writeClassExpression (Class& cls)
{
    combine (hashOfAddress (&cls));
}

void ComputeHashObjectExporter::writeOwnedObject (const Object* object, Class*)
{
    // A held object counts by its identity, not its content.
    combine (hashOfAddress (object));
}

void ComputeHashObjectExporter::writeWeakPointer (juce::uint64 uid)
{
    combine (hashOf (uid));
}

void ComputeHashObjectExporter::writeNativePointer (void* pointer)
{
    combine (hashOfAddress (pointer));
}

void ComputeHashObjectExporter::writeState (const StatePtr& state)
{
    // The State takes the running seed and returns the new one, so the result replaces the seed
    // instead of passing through combine. A null State leaves the seed unchanged.
    if (state != nullptr)
        seed = state->hashInto (seed);
}

void ComputeHashObjectExporter::writeBuffer (juce::uint64 size, const void* data, bool)
{
    // A buffer counts by its size and address, not its bytes: equal contents in two places give
    // different input. Shared buffers arrive here as well, through the base writeSharedBuffer.
    combine (hashOf (size));
    combine (hashOfAddress (data));
}

} // namespace zek
