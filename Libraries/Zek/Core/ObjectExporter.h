#pragma once

#include "Zek/Core/State.h"

namespace zek
{

class Class;
class CppClass;
class Object;
class VariableDeclaration;

//==============================================================================
/**
    The writer through which every object becomes a State (or a hash). Each reflected class writes
    itself through it (Object::exportTo, exportVariable and the overrides of the value classes); the
    writer decides what to do with what it receives. Used by one thread; takes no lock; never fails.
*/
class ObjectExporter
{
public:
    enum Flags : juce::uint32
    {
        exportReferences        = 1,    ///< owned objects are written as references (their uid)
        omitDefaultValues       = 2,    ///< embedded variables equal to their defaults are left out
        omitUids                = 4,    ///< no uid is written
        exportNumChanges        = 8,    ///< change counters are written
        exportReadOnlyVariables = 16,   ///< read-only variables are written too
        exportInternalVariables = 32    ///< variables declared "internal" are written too (undo States)
    };

    explicit ObjectExporter (juce::uint32 flags) noexcept : flags (flags) {}
    virtual ~ObjectExporter() = default;

    juce::uint32 getFlags() const noexcept      { return flags; }
    bool hasFlag (juce::uint32 f) const noexcept { return (flags & f) != 0; }

    //==============================================================================
    virtual void exportObject (const Object& object, bool withClass) = 0;
    virtual bool isAlreadyExported (juce::uint64 uid) = 0;
    virtual void setClass (Class& cls) = 0;
    virtual void setVersion (juce::uint64 version) = 0;
    virtual void beginVariable (const juce::String& name) = 0;
    virtual void beginOwnedState (const juce::String& className) = 0;
    virtual void endVariable() = 0;
    virtual void reserveVariables (int count) = 0;
    virtual void writeBoolean (bool value) = 0;
    virtual void writeInteger (juce::int64 value) = 0;
    virtual void writeReal (double value) = 0;
    virtual void writeString (const juce::String& value) = 0;
    virtual void writeClassExpression (Class& cls) = 0;
    virtual void writeOwnedObject (const Object* object, Class* declaredClass) = 0;
    virtual void writeWeakPointer (juce::uint64 uid) = 0;
    virtual void writeNativePointer (void* pointer) = 0;
    virtual void writeState (const StatePtr& state) = 0;
    virtual void writeBuffer (juce::uint64 size, const void* data, bool copy) = 0;
    /** Bytes that may be shared instead of copied (a shared StateBuffer); the base copies them. */
    virtual void writeSharedBuffer (const StateBuffer& shared)      { writeBuffer (shared.getSize(), shared.getData(), true); }

    //==============================================================================
    /** beginVariable (name), one write, endVariable. */
    void writeBooleanVariable (const juce::String& name, bool value);
    void writeIntegerVariable (const juce::String& name, juce::int32 value);
    void writeIntegerVariable (const juce::String& name, juce::int64 value);
    void writeRealVariable (const juce::String& name, float value);
    void writeRealVariable (const juce::String& name, double value);
    void writeStringVariable (const juce::String& name, const juce::String& value);
    void writeStringVariable (const juce::String& name, const char* value);
    void writeWeakPointerVariable (const juce::String& name, juce::uint64 uid);
    void writeStateVariable (const juce::String& name, const StatePtr& state);
    void writeObjectVariable (const juce::String& name, const Object& object);
    void writeOwnedObjectVariable (const juce::String& name, const Object* object, Class* declaredClass);
    void writeBufferVariable (const juce::String& name, juce::uint64 size, const void* data, bool copy);
    void writeSharedBufferVariable (const juce::String& name, const StateBuffer& shared);

    /** Writes one declared variable unless it is read-only (without exportReadOnlyVariables) or
        "internal" (without exportInternalVariables). */
    void exportDeclaredVariable (const VariableDeclaration& declaration, const Object& variable);

    /** beginVariable on construction, endVariable on destruction. */
    class VariableScope
    {
    public:
        VariableScope (ObjectExporter& e, const juce::String& name) : exporter (e)  { exporter.beginVariable (name); }
        ~VariableScope()    { exporter.endVariable(); }
        VariableScope (const VariableScope&) = delete;
        VariableScope& operator= (const VariableScope&) = delete;
    private:
        ObjectExporter& exporter;
    };

    /** Exports under other flags for the lifetime of the scope (a part of an object written with
        an option changed); the flags in force before are back when the scope ends, whatever the
        export did meanwhile. */
    class ScopedFlags
    {
    public:
        ScopedFlags (ObjectExporter& e, juce::uint32 newFlags) : exporter (e), previous (e.flags)  { exporter.flags = newFlags; }
        ~ScopedFlags()      { exporter.flags = previous; }
        ScopedFlags (const ScopedFlags&) = delete;
        ScopedFlags& operator= (const ScopedFlags&) = delete;
    private:
        ObjectExporter& exporter;
        const juce::uint32 previous;
    };

private:
    juce::uint32 flags;
};

//==============================================================================
/** The exporter that builds a State tree in place, on a stack whose bottom is the root State. */
class StateObjectExporter : public ObjectExporter
{
public:
    explicit StateObjectExporter (juce::uint32 flags);
    ~StateObjectExporter() override;

    /** Exports an object with the flags and returns its State. */
    static StatePtr objectToState (const Object& object, juce::uint32 flags, bool withClass);
    /** The State of an object for transactions and mirroring (change counters, references). */
    static StatePtr objectToMirroringState (const Object& object, bool includeReadOnly, bool asReferences);

    /** The root State (the bottom of the stack), shared with the caller. */
    StatePtr getRootState() const;

    void exportObject (const Object& object, bool withClass) override;
    bool isAlreadyExported (juce::uint64) override  { return false; }
    void setClass (Class& cls) override;
    void setVersion (juce::uint64 version) override;
    void beginVariable (const juce::String& name) override;
    void beginOwnedState (const juce::String& className) override;
    void endVariable() override;
    void reserveVariables (int count) override;
    void writeBoolean (bool value) override;
    void writeInteger (juce::int64 value) override;
    void writeReal (double value) override;
    void writeString (const juce::String& value) override;
    void writeClassExpression (Class& cls) override;
    void writeOwnedObject (const Object* object, Class* declaredClass) override;
    void writeWeakPointer (juce::uint64 uid) override;
    void writeNativePointer (void* pointer) override;
    void writeState (const StatePtr& state) override;
    void writeBuffer (juce::uint64 size, const void* data, bool copy) override;
    /** The State shares the bytes. */
    void writeSharedBuffer (const StateBuffer& shared) override;

private:
    std::vector<StatePtr> stack;
    /** The owned objects whose States are being written, outermost first. */
    std::vector<const Object*> writing;
    State& current() const;
};

//==============================================================================
/** The exporter that folds everything an export hands it into a 64-bit hash (Object::computeHash). */
class ComputeHashObjectExporter : public ObjectExporter
{
public:
    ComputeHashObjectExporter();

    juce::uint64 getHash() const noexcept   { return seed; }

    void exportObject (const Object& object, bool withClass) override;
    bool isAlreadyExported (juce::uint64) override  { return false; }
    void setClass (Class& cls) override;
    void setVersion (juce::uint64) override {}
    void beginVariable (const juce::String& name) override;
    void beginOwnedState (const juce::String&) override {}
    void endVariable() override {}
    void reserveVariables (int) override {}
    void writeBoolean (bool value) override;
    void writeInteger (juce::int64 value) override;
    void writeReal (double value) override;
    void writeString (const juce::String& value) override;
    void writeClassExpression (Class& cls) override;
    void writeOwnedObject (const Object* object, Class* declaredClass) override;
    void writeWeakPointer (juce::uint64 uid) override;
    void writeNativePointer (void* pointer) override;
    void writeState (const StatePtr& state) override;
    void writeBuffer (juce::uint64 size, const void* data, bool copy) override;

private:
    juce::uint64 seed = 0;

    /** Folds one item's hash into the seed. */
    void combine (juce::uint64 itemHash) noexcept;
};

} // namespace zek
