/*
 * Implements an object that holds a typed value, a signature (name, default, attributes) and a
 * link to another object that is kept equal to the value when both have the same class. A change
 * of the value arrives in variableChanged() and is pushed to the linked object; a change of the
 * linked object arrives in objectChanged() and is copied back. Each direction gives up while
 * isSynchronising() holds and sets a guard flag while it copies, so that one copy does not start
 * the other. The value's declaration is rebuilt from the signature, and the value object itself is
 * created by setClass().
 */
#include "Zek/Container/DynamicVariable.h"

#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    bool statesEqual (const StatePtr& a, const StatePtr& b)
    {
        // Two null States are equal, a null and a non-null one are not. Past this point both can
        // be dereferenced.
        if (a == nullptr || b == nullptr)
            return a == b;

        return a == b || a->equals (*b);
    }

    /** The text of an attribute State: a string State's string, any other State's text. */
    juce::String stateText (const StatePtr& state)
    {
        if (state == nullptr)
            return {};

        return state->getType() == State::Type::string ? state->getString() : state->toString();
    }

    StateObject* findAttributeEntry (ObjectMap& map, const juce::String& name)
    {
        const StringObject key (name);
        return dynamic_cast<StateObject*> (map.find (key));
    }

    /** The guard bits held for a scope: set on entry, cleared on every way out. */
    class ScopedGuard
    {
    public:
        // The flag is a single bit, not a counter: if two guards on one object were nested, the
        // end of the inner one would clear it for the outer one too. Check isSynchronising()
        // before making one.
        explicit ScopedGuard (Object& o) : object (o)   { object.setFlag (Object::dynamicVariableGuard, true); }
        ~ScopedGuard()                                  { object.setFlag (Object::dynamicVariableGuard, false); }
        ScopedGuard (const ScopedGuard&) = delete;
        ScopedGuard& operator= (const ScopedGuard&) = delete;

    private:
        Object& object;
    };
}

//==============================================================================
DynamicVariable::DynamicVariable()
    : valueDeclaration (nullptr, "value", false, AttributesHost())
{
    dynamicVariableSignature.setParent (this);
    link.setParent (this);
}

DynamicVariable::~DynamicVariable()
{
    // The linked object must not call back into a dynamic variable that is going.
    detachFromAll();
}

//==============================================================================
Class* DynamicVariable::getValueClass()
{
    auto* cls = getClass();
    // Null while the object has no class, so callers have to expect a null result.
    return cls != nullptr ? cls->getClassAttribute ("value", nullptr) : nullptr;
}

// The value argument is ignored here; only the default and the attributes are taken over.
void DynamicVariable::update (const Object* /*value*/, const Object* defaultValue, const DynamicVariableAttributes& attributes)
{
    setDefaultValue (defaultValue);
    setAttributes (attributes);
}

void DynamicVariable::pushValueToLink()
{
    if (isSynchronising())
        return;

    auto* valueObject = value.get();
    auto* linked = link.get();

    // The classes must be identical, not merely related: a linked object of a base or derived
    // class stays linked but receives nothing.
    if (valueObject == nullptr || linked == nullptr || linked->getClass() != valueObject->getClass())
        return;

    // The linked object is observed, so without the guard its change would come back through
    // objectChanged() and be copied into the value again.
    const ScopedGuard guard (*this);
    valueObject->copyTo (*linked);
}

Object* DynamicVariable::copyForDefault (const Object& object)
{
    return object.clone (nullptr);
}

//==============================================================================
juce::String DynamicVariable::getIdentifier()
{
    // An "identifier" attribute wins over the name: a variable named "Volume" with the identifier
    // "gain" answers "gain", and "Volume" without it.
    if (const auto identifier = getValueDeclaration().getAttribute ("identifier"))
        return stateText (identifier);

    return getName();
}

juce::String DynamicVariable::getName() const
{
    const auto name = dynamicVariableSignature.getName();
    return name.isNotEmpty() ? name : Object::getName();
}

void DynamicVariable::setLink (Object* object, bool push)
{
    link.set (object, true);

    // Without push the two objects may differ until one of them next changes.
    if (push)
        pushValueToLink();
}

void DynamicVariable::setDefaultValue (const Object* object)
{
    auto& defaultValue = dynamicVariableSignature.defaultValue;

    if (object == nullptr)
    {
        defaultValue.set (nullptr, true);
        return;
    }

    auto* held = defaultValue.get();

    // A held default of the same class is overwritten in place, so the object stays the same one.
    // Any other class needs a new object from copyForDefault(); the caller's own object is not
    // stored in either case.
    if (held != nullptr && held->getClass() == const_cast<Object*> (object)->getClass())
    {
        object->copyTo (*held);
        return;
    }

    defaultValue.set (copyForDefault (*object), true);
}

// Makes the map match the list in two passes: the first updates or adds the listed names, the
// second erases the names that are not listed. With a and b in the map and b and c in the list, b
// is updated, c is added, and then a is erased because 2 is less than 3. Additions and erasures
// are silent and end in one map.changed().
void DynamicVariable::setAttributes (const DynamicVariableAttributes& list)
{
    auto& map = dynamicVariableSignature.attributes;
    bool grew = false;
    bool entryChanged = false;

    for (auto& [name, state] : list)
    {
        if (auto* entry = findAttributeEntry (map, name))
        {
            if (! statesEqual (entry->getState(), state))
            {
                StateObject::setState (*entry, state, true);
                entryChanged = true;
            }

            continue;
        }

        map.set (new StringObject (name), new StateObject (state), false);
        grew = true;
    }

    bool mapChanged = false;

    // The map now holds every listed name, so as long as the names in the list are distinct, a
    // larger map means leftovers and equal sizes mean none.
    if (list.size() < map.size())
    {
        // Entries are gathered first and erased after the walk, because erasing would disturb the
        // iteration.
        std::vector<ObjectMap::Entries::const_iterator> unnamed;

        for (auto it = map.getEntries().begin(); it != map.getEntries().end(); ++it)
        {
            auto* key = dynamic_cast<const StringObject*> (it->key);
            // A key that is not a StringObject counts as an empty name, so it is erased unless the
            // list has an empty name as well.
            const auto keyText = key != nullptr ? key->getValue() : juce::String();
            bool named = false;

            for (auto& entry : list)
                named = named || entry.first == keyText;

            if (! named)
                unnamed.push_back (it);
        }

        for (auto it : unnamed)
            map.eraseEntry (it, false);

        map.changed();
        mapChanged = true;
    }
    else if (grew)
    {
        map.changed();
        mapChanged = true;
    }

    // An entry that took a new State signals only itself, which its map does not pass on: the
    // declaration would keep the old attribute (a stale identifier or readonly flag) until the
    // map changed for another reason.
    if (entryChanged && ! mapChanged)
        refreshDeclarationAttributes();
}

// Each call overwrites the same member and returns a reference to it, so a reference taken earlier
// shows the new content. The copy of the attributes keeps the derived "default" out of
// signatureAttributes.
VariableDeclaration& DynamicVariable::getValueDeclaration()
{
    AttributesHost attributes (signatureAttributes);
    bool readOnly = false;

    if (auto* entry = findAttributeEntry (dynamicVariableSignature.attributes, "readonly"))
    {
        const auto& state = entry->getState();
        // Only a boolean State counts: a "readonly" attribute stored as the text "true" leaves the
        // value writable.
        readOnly = state != nullptr && state->getType() == State::Type::boolean && state->getBoolean();
    }

    // The signature's default object decides alone: an attribute that is itself called "default"
    // is replaced by its export, or removed when there is no default object.
    if (auto* defaultObject = dynamicVariableSignature.defaultValue.get())
        attributes.setAttribute ("default", Object::exportState (*defaultObject, false, true));
    else
        attributes.removeAttribute ("default");

    valueDeclaration = VariableDeclaration (getValueClass(), "value", readOnly, attributes);
    return valueDeclaration;
}

void DynamicVariable::refreshDeclarationAttributes()
{
    // Cleared first, so that names that have left the map do not linger.
    signatureAttributes.clearAttributes();

    for (auto& entry : dynamicVariableSignature.attributes.getEntries())
    {
        auto* key = dynamic_cast<const StringObject*> (entry.key);
        auto* state = dynamic_cast<const StateObject*> (entry.value);

        if (key != nullptr)
            signatureAttributes.setAttribute (key->getValue(), state != nullptr ? state->getState() : StatePtr());
    }

    // Called for its effect on valueDeclaration, so that holders of the declaration see the new
    // attributes; the result is not needed.
    getValueDeclaration();
}

//==============================================================================
DynamicVariable* DynamicVariable::createDynamicVariable (Class* cls, const juce::String& identifier, const Object& value,
                                                         const Object* defaultValue, const DynamicVariableAttributes& attributes)
{
    if (cls == nullptr)
        return nullptr;

    auto* object = cls->createObject (nullptr);
    auto* variable = dynamic_cast<DynamicVariable*> (object);

    if (variable == nullptr)
    {
        jassertfalse;   // a class that is not a dynamic variable class

        // The class did create an object, only of the wrong kind, so it is destroyed here instead
        // of being leaked.
        if (object != nullptr)
            object->destroy();

        return nullptr;
    }

    variable->dynamicVariableSignature.friendlyName.setValue (identifier, Notify::no);

    if (auto* held = variable->getValue())
    {
        // The held value keeps the class that the variable's class gave it; a value of another
        // class is converted into it and does not replace it.
        if (held->getClass() == const_cast<Object&> (value).getClass())
            value.copyTo (*held);
        else
            value.convertTo (*held);
    }

    variable->setDefaultValue (defaultValue);
    variable->setAttributes (attributes);
    return variable;
}

//==============================================================================
void DynamicVariable::setClass (Class* newClass)
{
    // Has to come first: getClass() and getValueClass() below read the class that this call
    // stores.
    Object::setClass (newClass);

    // The value object is created once. A later call with another class keeps the existing value
    // and leaves the link's class alone.
    if (newClass == nullptr || ! value.isEmpty())
        return;

    // The stored class may be a more derived one than newClass (Object::setClass keeps it). The
    // value object is of the class's "value" attribute; the link reaches what getValueClass()
    // answers, which a derived dynamic variable may widen to a base of the value's class.
    auto* valueClass = getClass()->getClassAttribute ("value", nullptr);
    auto* linkedClass = getValueClass();

    if (valueClass == nullptr || linkedClass == nullptr)
        return;

    value.createIfEmpty (valueClass, this);

    if (auto* linkClass = getTemplateClass ("WeakPointer", linkedClass))
    {
        link.setClass (linkClass);
        link.changed();
    }
}

VariableDeclaration* DynamicVariable::getVariableDeclaration (const Object& variable) const
{
    // The value is recognised by address and gets the declaration built from the signature. The
    // const_cast is needed because that declaration is rebuilt on request.
    if (&variable == value.get())
        return &const_cast<DynamicVariable*> (this)->getValueDeclaration();

    return Object::getVariableDeclaration (variable);
}

void DynamicVariable::exportVariable (ObjectExporter& exporter, int index) const
{
    auto* variable = const_cast<DynamicVariable*> (this)->getVariable (index);

    // The value's default lies in the signature, not in the class's default instance: compared
    // with the latter, a value equal to it would be left out and come back as the class's default.
    // The option is cleared for the value only, and whatever it was is back for what follows.
    if (variable != nullptr && variable == value.get()
         && exporter.hasFlag (ObjectExporter::omitDefaultValues)
         && dynamic_cast<const ObjectOwnedPointer*> (variable) == nullptr)
    {
        const ObjectExporter::ScopedFlags flags (exporter, exporter.getFlags() & ~(juce::uint32) ObjectExporter::omitDefaultValues);
        Object::exportVariable (exporter, index);
        return;
    }

    // Also taken by a value that is itself an owned pointer, which keeps the omit option as it was
    // set.
    Object::exportVariable (exporter, index);
}

bool DynamicVariable::loadVariable (ObjectImporter& importer, const juce::String& name)
{
    // States written before the signature existed kept its parts on the dynamic variable itself.
    if (name == "friendlyName")
        return importer.importObject (dynamicVariableSignature.friendlyName);

    if (name == "defaultValue")
        return importer.importObject (dynamicVariableSignature.defaultValue);

    if (name == "parameters")
        return importer.importObject (dynamicVariableSignature.attributes);

    return Object::loadVariable (importer, name);
}

void DynamicVariable::variableChanged (Object& variable, Object& changedObject)
{
    if (&variable == &link)
    {
        auto* target = link.get();
        // The link already points to the new object, so observedLink is what still knows which
        // object has to be let go.
        auto* observed = observedLink.getCachedTarget();

        if (target != observed)
        {
            if (observed != nullptr && isObserving (*observed))
                View::detach (*observed);

            if (target != nullptr)
                View::attach (*target, false);

            observedLink.set (target, true);
        }

        return;
    }

    if (&variable == value.get())
    {
        if (link.get() != nullptr)
            pushValueToLink();

        return;
    }

    auto& attributes = dynamicVariableSignature.attributes;

    // A changed default needs no refresh here, since getValueDeclaration() exports the default
    // anew on each call.
    if (&changedObject == &attributes || changedObject.isDescendantOf (attributes, true))
        refreshDeclarationAttributes();
}

void DynamicVariable::objectChanged (Object& viewed, Object& /*changedObject*/)
{
    // Ignores objects other than the one currently observed, and the echo of this variable's own
    // push.
    if (&viewed != observedLink.getCachedTarget() || isSynchronising())
        return;

    auto* valueObject = value.get();

    // Only an object of the value's class can give it its value (the push checks the same).
    if (valueObject == nullptr || viewed.getClass() != valueObject->getClass())
        return;

    // Writing the value ends in variableChanged(), whose push returns early while the guard is
    // set.
    const ScopedGuard guard (*this);
    const VolatileTransactionScope transaction (*this);
    viewed.copyTo (*valueObject);
}

//==============================================================================
DynamicVariableClass::DynamicVariableClass()
    : CppClassOf ({ "Object", true, { { "friendlyName", "\"Custom Parameter\"" } },
                    { ZEK_VARIABLE (DynamicVariable, dynamicVariableSignature, "DynamicVariableSignature", false) } })
{
}

//==============================================================================
bool DynamicVariable::findDynamicValueDefault (const Object& candidate, Object*& declaredDefault) const
{
    if (getValue() != &candidate)
        return false;

    // May be null: true says that the candidate is this variable's value and that the signature
    // decides its default, not that a default exists.
    declaredDefault = dynamicVariableSignature.defaultValue.get();
    return true;
}

} // namespace zek
