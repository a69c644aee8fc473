#pragma once

#include "Zek/Core/Hook.h"
#include "Zek/Core/State.h"

#include <unordered_map>

namespace zek
{

class Class;
class ExecutionContext;
class Object;

//==============================================================================
/** True when object is holder itself or one of holder's owners (its parent, the parent's parent, and
    so on): a holder that took such an object would own itself, and its owner chain would become a
    circle. The walk is bounded; a chain longer than any an object model builds counts as true. */
bool wouldOwnItself (const Object& holder, const Object* object) noexcept;

//==============================================================================
/**
    The reader through which every State becomes objects: it walks a State tree with a stack, hands
    each State to the object that must read it (Object::load, loadVariable and the overrides), creates
    the objects that owned pointers describe, resolves references by uid, keeps change counters
    consistent, and reports what it cannot read into the execution context without stopping.
    Used by one thread for one import; takes no lock of its own; never throws.
*/
class ObjectImporter
{
public:
    using PendingStates = std::unordered_map<juce::uint64, StatePtr>;

    /** root may be empty; pendingStates (may be null, not owned) holds States of objects to create on
        demand when a reference to their uid is read; used entries are removed. */
    ObjectImporter (ExecutionContext& context, const StatePtr& root, bool discardBasedOnNumChanges,
                    PendingStates* pendingStates = nullptr);
    virtual ~ObjectImporter();

    /** The class of owned pointers, which the pointer module's library installs: the paths in the
        importer's messages name an object held by one after the pointer. */
    static Hook<Class* ()> ownedPointerClass;

    /** Loads the current State into an existing object (uid adoption, class check, change-count rule). */
    virtual bool importObject (Object& object);
    /** Creates (or reuses from the owner's space) the object the current State describes, and imports it. */
    virtual Object* createPointedObject (Object* owner, Class* declaredClass);

    //==============================================================================
    void pushState (const StatePtr& state);
    void popState();
    const StatePtr& getCurrentState() const;
    State::Type getStateType() const;
    int getNumVariables() const;
    juce::String getVariableName (int index) const;
    StatePtr getVariableValue (int index) const;
    State* getVariableValuePointer (int index) const;
    StatePtr findVariableValue (const juce::String& name) const;

    /** Typed readers: false (with a reported wrong-type error) when the current State has another type. */
    bool readBoolean (bool& result);
    bool readInteger (juce::int64& result);
    bool readReal (double& result);
    bool readString (juce::String& result);
    bool readWeakPointer (juce::uint64& uid);
    bool readClassExpression (Class*& result);
    /** Gives target the State's bytes when they differ; differed tells whether they did. The State keeps
        its own bytes alive (it never refers to memory it no longer owns). */
    bool readBuffer (StateBuffer& target, bool& differed);
    /** An owned-pointer State's child; a void State gives an empty child and true. */
    bool readOwnedState (StatePtr& result);

    /** The current State into an object pointer, for pointer-like holders (weak pointer: by uid through
        the space, the created objects and the pending States; owned pointer: created). owner is the
        holder that will own the result: an object found by uid that is the owner or one of its owners
        is refused (reported, false), since holding it would make the holder own itself. */
    bool readObject (Object* owner, Object*& result, Class* declaredClass);
    /** Loads object from the named variable of the current State (no uid, class or change-count rule). */
    bool readObjectVariable (const juce::String& name, Object& object);

    bool checkType (State::Type type);

    //==============================================================================
    void reportError (const juce::String& context, const juce::String& message);
    void reportWarning (const juce::String& context, const juce::String& message);
    void sendUnknownVariableWarning (const juce::String& className, const juce::String& variableName);
    /** The current State's description, else the root's, else defaultName. */
    juce::String getContextName (const juce::String& defaultName) const;

    ExecutionContext& getExecutionContext() const noexcept  { return context; }
    bool discardsBasedOnNumChanges() const noexcept         { return discardBasedOnNumChanges; }

    /** Enters a variable of the current State (by name or index) for the lifetime of the scope. */
    class VariableScope
    {
    public:
        VariableScope (ObjectImporter& importer, const juce::String& name);
        VariableScope (ObjectImporter& importer, int index);
        ~VariableScope();
        bool isEntered() const noexcept     { return entered; }
        VariableScope (const VariableScope&) = delete;
        VariableScope& operator= (const VariableScope&) = delete;
    private:
        ObjectImporter& importer;
        bool entered = false;
    };

private:
    ExecutionContext& context;
    std::vector<StatePtr> stack;
    PendingStates* pendingStates;
    bool discardBasedOnNumChanges;
    std::unique_ptr<std::unordered_map<juce::uint64, Object*>> createdObjects;
};

} // namespace zek
