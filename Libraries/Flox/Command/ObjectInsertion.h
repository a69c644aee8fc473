#pragma once

#include <juce_core/juce_core.h>

namespace zek
{
class Class;
class Object;
class ObjectOwnedVector;
class ObjectSelection;
class TransactionScope;
}

namespace flox
{

class ObjectCommand;
class Widget;

//==============================================================================
// Putting objects into containers and taking them out, shared by the create, delete, drag-and-drop
// and selection commands. Message thread only.

/** Inserts object after insertionPoint (null: at the end) in an owned vector, through
    insertObjectIntoVector; into an owned pointer that holds an object and whose target class has a
    concrete group command (suffix "GroupCommand"), that command groups the held object first and the
    new object joins the group's vector (insertObjectIntoVector, unique names); into any other owned
    pointer, it replaces the held object (recorded in transaction, else in a new transaction
    "Create " + name), and widget (when given) is asked to select it. Any other container takes
    nothing. Returns the inserted object or null. */
zek::Object* insertObjectAfter (zek::Object& container, zek::Object* insertionPoint, zek::Object* object,
                                zek::Object* nameSource, Widget* widget, zek::TransactionScope* transaction,
                                bool uniqueNames);

/** Inserts object, converted to the vector's element class, at index (clamped to the vector),
    recorded in transaction or else in a new transaction "Create " + name (of nameSource, else of
    object); with uniqueNames its name is made unique among the elements. An object without parent
    is given the vector first. The object is held meanwhile: one that nobody else holds and that is
    not inserted (it cannot be converted) is deleted. With nameSource and widget, the service is asked
    to select nameSource. Returns the inserted (maybe converted) object, or null. */
zek::Object* insertObjectIntoVector (zek::ObjectOwnedVector& vector, int index, zek::Object* object,
                                     zek::Object* nameSource, Widget* widget, zek::TransactionScope* transaction,
                                     bool uniqueNames);

/** object itself when its class inherits from elementClass; else a converted object (counted at 0)
    made through the object converters between owned pointers; null when no conversion applies. */
zek::Object* convertForVector (zek::Class* elementClass, zek::Object& object, zek::ObjectOwnedVector& vector);

/** Whether the vector may take an object of cls (object, when given, is the one tested): not when
    its class sets "enableDragAndDrop" to false, when it is hidden, or when cls's
    "requiresAncestorOfClass" names classes none of the vector's ancestors has; then when cls is of
    the element class or converts to it. */
bool canInsertIntoVector (zek::ObjectOwnedVector& vector, zek::Class* cls, zek::Object* object);

/** Deletes the top-most objects of selection (a descendant of another goes with it) in one
    transaction named transactionName, after the service accepted; true when something was deleted.
    Roots (objects without parent, and the root an object space holds) are never deleted. */
bool destroyObjects (zek::ObjectSelection& selection, const juce::String& transactionName, ObjectCommand* command);
/** destroyObjects over a selection of the one object. */
bool destroyObject (zek::Object& object, const juce::String& transactionName, ObjectCommand* command);

/** Takes object out of container: out of a vector, out of an owned pointer holding it, or the entry of
    a map whose value it is. False for any other container or when the object is not in it. */
bool removeFromContainer (zek::Object& object, zek::Object& container, bool notify);

} // namespace flox
