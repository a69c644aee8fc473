#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{
class TransactionScope;
}

namespace flox
{

//==============================================================================
/**
    Puts the objects of its target selection into a new group object that takes their place. A
    concrete subclass, named after the grouped class with the suffix "GroupCommand" (the class
    registry finds it through Class::findAssociatedClass), decides in createGroup what a group is.

    The container is the parent of the first selected object; in one transaction "Group " + the
    selection's text on it:
    - an owned vector: the group (when its class fits the vector's elements) gets a name unique in
      the vector built from "Group", the selected elements move into the group's vector in the
      vector's order, and the group takes the place of the first of them;
    - an owned pointer: the object it holds moves into the group's vector and the group takes its
      place in the pointer.
    The service is then asked to select the group. The vector that received the objects stays known
    (getGroupVector) while it lives: inserting into an occupied owned pointer puts the new object
    there (insertObjectAfter).

    Caption: always "Group". Abstract. Message thread only.
*/
class GroupCommand : public Command<zek::ObjectSelection>
{
public:
    GroupCommand();
    explicit GroupCommand (zek::ObjectSelection* target);

    juce::String getCaption() override          { return "Group"; }

    /** Makes the object that will hold the grouped objects (counted at 0; the command inserts it or
        deletes it) and sets groupVector to the owned vector inside it that receives them. Null when
        no group can be made. container is where the group will go, proposedName its suggested name. */
    virtual zek::Object* createGroup (zek::ObjectSelection& selection, zek::TransactionScope& transaction,
                                      zek::Object& container, const juce::String& proposedName,
                                      zek::ObjectOwnedVector*& groupVector) = 0;

    /** Moves the selected elements of vector, in the vector's order, to the end of groupVector (with
        notification there, without it in vector). */
    virtual void moveIntoGroup (zek::ExecutionContext& context, zek::ObjectOwnedVector& vector,
                                zek::ObjectSelection& selection, zek::TransactionScope& transaction,
                                zek::ObjectOwnedVector& groupVector);

    /** The vector that received the objects of the last run, while it lives; else null. */
    zek::ObjectOwnedVector* getGroupVector();

protected:
    void execute (zek::ExecutionContext& context) override;

private:
    zek::ObjectWeakPointer groupVectorPointer;

    void groupInVector (zek::ExecutionContext& context, zek::ObjectOwnedVector& vector, zek::Object& group,
                        zek::ObjectSelection& selection, zek::TransactionScope& transaction);
};

/** The meta-class "GroupCommand": abstract, base "Command(ObjectSelection)". */
class GroupCommandClass : public zek::CppClassOf<GroupCommand, GroupCommandClass>
{
public:
    GroupCommandClass();
};

} // namespace flox
