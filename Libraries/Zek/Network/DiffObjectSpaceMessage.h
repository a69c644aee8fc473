#pragma once

#include "Zek/Network/Message.h"
#include "Zek/Pointer/VariableAddress.h"

#include <map>
#include <set>
#include <unordered_map>

namespace zek
{

class ObjectImporter;
class ObjectSpace;

//==============================================================================
/**
    The difference between two states of an object space, sent to bring a mirror up to date: the
    complete States of the objects created since the last difference (by uid) and the new States of
    the objects that changed (by variable address). It declares no variable: its content is written
    and read by its own export and load.

    On the sender it is collected by the space's mirrorer; on a receiver it is applied to the space of
    the same name in the message's scope, and only when that space mirrors the message's origin.
    Used on one thread at a time.
*/
class DiffObjectSpaceMessage : public Message
{
public:
    /** No target space, nothing to create or change. */
    DiffObjectSpaceMessage() = default;
    /** A difference of space (not owned: the space must outlive the message). */
    DiffObjectSpaceMessage (ObjectSpace& space, bool discardBasedOnNumChanges);
    ~DiffObjectSpaceMessage() override;

    /** Records the complete State of a new counted object (replacing an earlier one of its uid). */
    void addCreation (Object& object);
    /** Forgets the creation of object (it left the space before the difference was sent). */
    void removeCreation (Object& object);
    /** Records the new State of object at its address; a change inside an object created in the
        same difference is folded into that creation's State. */
    void addChange (Object& object);
    bool isEmpty() const noexcept           { return creations.empty() && changes.empty(); }
    /** Forgets every creation and change. */
    void clear (bool notify);
    /** Adds every creation and change of other, replacing those with the same key. */
    void merge (const DiffObjectSpaceMessage& other);

    int getNumCreations() const noexcept    { return (int) creations.size(); }
    int getNumChanges() const noexcept      { return (int) changes.size(); }
    bool discardsBasedOnNumChanges() const noexcept     { return discardBasedOnNumChanges; }
    const juce::String& getTargetSpaceName() const noexcept { return targetSpaceName; }

    /** The space the difference is for: on the sender the space itself; on a receiver the space of
        that name in the message's scope (cached), or null. Without a scope the error "Could not find
        object space scope" goes to the current execution context. */
    ObjectSpace* getTargetSpace();

    /** "DiffObjectSpaceMessage: " + the number of creations + " creations, " (when there are any) +
        the number of changes + " changes" (when there are any). */
    juce::String toString() const override;

    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;

    /** Applies the difference to the target space (see the class comment for who may change it). */
    void execute (ExecutionContext& context) override;

    /** The most creations or changes a received difference may carry. */
    static constexpr int maxEntries = 1 << 20;

private:
    juce::String targetSpaceName;
    ObjectSpace* targetSpace = nullptr;
    bool targetSpaceResolved = false;
    bool discardBasedOnNumChanges = false;
    std::unordered_map<juce::uint64, StatePtr> creations;
    std::map<VariableAddress, StatePtr> changes;

    /** Applies one change at an object of the space. */
    void applyChange (Object& object, const StatePtr& state, ObjectImporter& importer, ExecutionContext& context,
                      std::vector<Object*>& held, std::set<Object*>& heldSet);
    bool mayChange (ObjectSpace& space) const;

public:
    /** The object at address inside space (the address's space name, when set, must be the space's),
        or null; an address that leads out of the space (through a weak pointer) gives null too. */
    static Object* resolveInSpace (ObjectSpace& space, const VariableAddress& address);

    /** True when a native-pointer State lies anywhere in the tree: an address of another process,
        which nothing received may hold. Iterative, so that a deep tree cannot exhaust the stack. */
    static bool containsNativePointer (const State* root);
};

/** The meta-class "DiffObjectSpaceMessage": no own variables. */
class DiffObjectSpaceMessageClass : public CppClassOf<DiffObjectSpaceMessage, DiffObjectSpaceMessageClass>
{
public:
    DiffObjectSpaceMessageClass();
};

} // namespace zek
