#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/StateObject.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Core/ServiceInterface.h"

#include <typeinfo>

namespace zek
{

namespace
{
    // A missing State (an empty root, a null variable value from the binary syntax) reads as void.
    const State& orVoid (const StatePtr& state)
    {
        static const State voidState;
        return state != nullptr ? *state : voidState;
    }

    // Sets the loading flag of an object for the duration of a load, unless the object is already in
    // a silent update (whoever set that clears it).
    class ScopedLoading
    {
    public:
        explicit ScopedLoading (Object& o) : object (o), active (! o.isInSilentUpdate())
        {
            if (active)
                object.setFlag (Object::loading, true);
        }

        ~ScopedLoading()
        {
            if (active)
                object.setFlag (Object::loading, false);
        }

        ScopedLoading (const ScopedLoading&) = delete;
        ScopedLoading& operator= (const ScopedLoading&) = delete;

    private:
        Object& object;
        bool active;
    };

    /** The longest owner chain that is walked. Real chains are a few dozen objects long; the bound
        only keeps a walk finite whatever the parents say. */
    constexpr int maxOwnerChainLength = 1 << 16;

    /** The space of an owner: the first object on the way up that is a space or belongs to one. */
    ObjectSpaceBase* findObjectSpace (Object* owner)
    {
        int steps = 0;

        for (auto* o = owner; o != nullptr && steps < maxOwnerChainLength; o = o->getParent(), ++steps)
        {
            if (auto* space = dynamic_cast<ObjectSpaceBase*> (o))
                return space;

            if (auto* space = o->getSpace())
                return space;
        }

        return nullptr;
    }

    bool isOwnedPointer (Object& object)
    {
        auto* pointerClass = ObjectImporter::ownedPointerClass.callOr (nullptr);
        auto* cls = object.getClass();
        return pointerClass != nullptr && cls != nullptr && cls->inheritsFrom (pointerClass);
    }

    /** " in A -> B -> owner", outermost first; an object held by an owned pointer is named by the pointer. */
    juce::String describeOwnerPath (Object* owner)
    {
        juce::StringArray names;
        int steps = 0;

        for (auto* o = owner; o != nullptr && steps < maxOwnerChainLength; o = o->getParent(), ++steps)
        {
            auto* parent = o->getParent();

            if (parent != nullptr && isOwnedPointer (*parent))
                continue;

            names.insert (0, o->getName());
        }

        return names.isEmpty() ? juce::String() : " in " + names.joinIntoString (" -> ");
    }

    /** The text of a signed 32-bit number made of the low 32 bits of value. */
    juce::String low32BitsText (juce::int64 value)
    {
        return juce::String ((juce::int32) (juce::uint32) (juce::uint64) value);
    }

    /** Where an object lives, for messages: the uid of the first counted object from it upwards (a
        variable is reached through its owner), as object references are written. */
    juce::String describeAddress (const Object& object)
    {
        const Object* o = &object;

        while (o->isVariable() && o->getParent() != nullptr)
            o = o->getParent();

        if (auto* space = object.getSpace())
        {
            const auto text = space->describeAddress (object);

            if (text.isNotEmpty())
                return text;
        }

        return uidToString (o->getUid());
    }

    /** A class that an owned-pointer State is read as in place of the one it names (renamed classes). */
    const char* getSubstituteClassName (const juce::String& className)
    {
        if (className == "Camera")  return "AffineCamera";
        if (className == "Layer")   return "TextureLayer";
        return nullptr;
    }
}

//==============================================================================
bool wouldOwnItself (const Object& holder, const Object* object) noexcept
{
    if (object == nullptr)
        return false;

    int steps = 0;

    for (auto* o = &holder; o != nullptr; o = o->getParent())
    {
        if (o == object || ++steps > maxOwnerChainLength)
            return true;
    }

    return false;
}

namespace
{
    /** The report of an object found by uid that its holder cannot own. */
    juce::String describeSelfOwnership (juce::uint64 uid, Object* owner)
    {
        return "Object with uid " + uidToString (uid) + " would own itself" + describeOwnerPath (owner);
    }
}

//==============================================================================
Hook<Class* ()> ObjectImporter::ownedPointerClass;

ObjectImporter::ObjectImporter (ExecutionContext& executionContext, const StatePtr& root, bool discard,
                                PendingStates* pending)
    : context (executionContext),
      pendingStates (pending),
      discardBasedOnNumChanges (discard)
{
    stack.push_back (root);
}

ObjectImporter::~ObjectImporter() = default;

//==============================================================================
void ObjectImporter::pushState (const StatePtr& state)
{
    stack.push_back (state);
}

void ObjectImporter::popState()
{
    // Pops are matched with pushes; the root stays whatever happens.
    jassert (stack.size() > 1);

    if (stack.size() > 1)
        stack.pop_back();
}

const StatePtr& ObjectImporter::getCurrentState() const
{
    return stack.back();
}

State::Type ObjectImporter::getStateType() const
{
    return orVoid (getCurrentState()).getType();
}

int ObjectImporter::getNumVariables() const
{
    return orVoid (getCurrentState()).getNumVariables();
}

juce::String ObjectImporter::getVariableName (int index) const
{
    if (index < 0 || index >= getNumVariables())
        return {};

    return getCurrentState()->getVariableName (index);
}

StatePtr ObjectImporter::getVariableValue (int index) const
{
    if (index < 0 || index >= getNumVariables())
        return {};

    return getCurrentState()->getVariableValue (index);
}

State* ObjectImporter::getVariableValuePointer (int index) const
{
    if (index < 0 || index >= getNumVariables())
        return nullptr;

    return getCurrentState()->getVariableValuePointer (index);
}

StatePtr ObjectImporter::findVariableValue (const juce::String& name) const
{
    return orVoid (getCurrentState()).findVariableValue (name);
}

//==============================================================================
bool ObjectImporter::checkType (State::Type type)
{
    juce::String error;

    if (orVoid (getCurrentState()).checkType (type, error))
        return true;

    reportError (getContextName ("ObjectImporter::checkType"), error);
    return false;
}

bool ObjectImporter::readBoolean (bool& result)
{
    if (! checkType (State::Type::boolean))
        return false;

    result = getCurrentState()->getBoolean();
    return true;
}

bool ObjectImporter::readInteger (juce::int64& result)
{
    if (! checkType (State::Type::integer))
        return false;

    result = getCurrentState()->getInteger();
    return true;
}

bool ObjectImporter::readReal (double& result)
{
    if (! checkType (State::Type::real))
        return false;

    result = getCurrentState()->getReal();
    return true;
}

bool ObjectImporter::readString (juce::String& result)
{
    if (! checkType (State::Type::string))
        return false;

    result = getCurrentState()->getString();
    return true;
}

bool ObjectImporter::readWeakPointer (juce::uint64& uid)
{
    if (! checkType (State::Type::weakPointer))
        return false;

    uid = getCurrentState()->getWeakPointer();
    return true;
}

bool ObjectImporter::readClassExpression (Class*& result)
{
    if (! checkType (State::Type::classExpression))
        return false;

    result = getCurrentState()->getClassValue (true);
    return true;
}

bool ObjectImporter::readBuffer (StateBuffer& target, bool& differed)
{
    if (! checkType (State::Type::buffer))
        return false;

    auto* source = getCurrentState()->getBuffer();
    jassert (source != nullptr);

    differed = ! source->equals (target);

    if (differed)
    {
        // The target gets a copy of its own: handing the State's block over would leave the State
        // referring to bytes that the target may free or replace while the State is still read.
        // The copy is made before the target lets its old bytes go, which may be the very bytes
        // the State refers to.
        StateBuffer copy (source->getSize(), source->getData(), true);
        target.swapWith (copy);
    }

    return true;
}

bool ObjectImporter::readOwnedState (StatePtr& result)
{
    if (getStateType() == State::Type::voidType)
    {
        result = StatePtr();
        return true;
    }

    if (! checkType (State::Type::ownedPointer))
        return false;

    result = getCurrentState()->getOwnedState();
    return true;
}

//==============================================================================
bool ObjectImporter::importObject (Object& object)
{
    const auto state = getCurrentState();   // held: a load may change what the stack refers to
    const auto& s = orVoid (state);

    if (s.uid != 0 && object.getUid() == 0)
        object.setUid (s.uid);

    if (state != nullptr && state->getClassExpression() != nullptr)
    {
        auto* stateClass = state->getClassWithLegacyNames();
        auto* objectClass = object.getClass();

        const auto* stateExpression = state->getUpToDateClassExpression();
        const auto stateClassName = stateClass != nullptr ? stateClass->getClassExpressionText()
                                                          : (stateExpression != nullptr ? stateExpression : state->getClassExpression())->toString();
        bool accepted;

        if (objectClass != nullptr)
        {
            // A State of a class that nothing resolves cannot be shown to fit the object. A State of
            // a class that objects are now created as a subclass of ("Layer" read as a "TextureLayer",
            // "Camera" as an "AffineCamera") is read into that subclass.
            accepted = stateClass != nullptr
                        && (stateClass->inheritsFrom (objectClass)
                             || (getSubstituteClassName (stateClassName) != nullptr && objectClass->inheritsFrom (stateClass)));
        }
        else
        {
            // An object that has no class yet takes the State's. The class's variable accessors
            // address members of its own compiled type, so a State naming a class with variables
            // is only taken by an object of that type: a State from outside must not make an
            // object be read through another type's members.
            accepted = stateClass != nullptr;

            if (accepted && stateClass->getNumVariables() > 0)
            {
                auto* defaults = stateClass->getDefaultObject();
                accepted = defaults != nullptr && typeid (*defaults) == typeid (object);
            }

            if (accepted)
                object.setClass (stateClass);
        }

        if (! accepted)
        {
            reportError ("Loading " + s.toShortString (2),
                         "Invalid class: expected " + (objectClass != nullptr ? objectClass->getClassExpressionText() : object.getClassName())
                           + " found " + stateClassName);
            return false;
        }
    }

    const auto c = s.getNumChanges();
    const auto n = object.getNumChanges();

    if (discardBasedOnNumChanges && c >= 0 && c < n)
    {
        if (object.getClassName() == "ActivationState")
        {
            auto* service = getCurrentService();

            if (service == nullptr || service->getServiceName() != "userinterface")
            {
                auto* parent = object.getParent();

                context.information ("[" + (service != nullptr ? service->getServiceName() : juce::String ("???")) + "] Discarding change of "
                                     + object.getClassName() + " (" + describeAddress (object) + ") "
                                     + (parent != nullptr ? "(parent: " + parent->getName() + ")" : juce::String())
                                     + ": object version = " + low32BitsText (n)
                                     + ", state version = " + low32BitsText (c));
            }
        }

        return true;
    }

    const bool enforced = c >= 0 && (discardBasedOnNumChanges || c > n);

    if (enforced)
        object.setNumChanges (c - 1);

    bool result;

    {
        const ScopedLoading loading (object);
        result = object.load (*this);
    }

    // Whatever number of changes the load made, the object is now exactly as new as the State.
    if (enforced)
        object.setNumChanges (c);

    return result;
}

Object* ObjectImporter::createPointedObject (Object* owner, Class* declaredClass)
{
    const auto state = getCurrentState();
    Class* cls = nullptr;

    if (state != nullptr && state->getClassExpression() != nullptr)
    {
        auto* upToDate = state->getUpToDateClassExpression();

        if (upToDate != state->getClassExpression())
            state->setClassExpression (upToDate);

        juce::String message;
        cls = state->getClass (&message);

        if (cls == nullptr)
        {
            reportError (getContextName ("ObjectImporter::createPointedObject"), message);
            return nullptr;
        }

        if (message.isNotEmpty())
            reportWarning (getContextName ("ObjectImporter::createPointedObject"), message);
    }

    if (cls == nullptr)
        cls = declaredClass;

    if (cls == nullptr)
    {
        reportError (getContextName ("ObjectImporter::createPointedObject"), "Missing class information");
        return nullptr;
    }

    if (auto* substituteName = getSubstituteClassName (cls->getClassExpressionText()))
        if (auto* substitute = findClass (substituteName))
            cls = substitute;

    if (cls->isAbstract())
    {
        reportError (getContextName ("ObjectImporter::createPointedObject"),
                     "Cannot instantiate abstract class " + cls->getClassExpressionText());
        return nullptr;
    }

    const auto uid = orVoid (state).uid;
    Object* object = nullptr;

    if (owner != nullptr && uid != 0)
    {
        if (auto* space = findObjectSpace (owner))
        {
            if (auto* existing = space->findObject (uid))
            {
                // The owner or one of its owners, described again below the owner: reusing it would
                // make it its own ancestor.
                if (wouldOwnItself (*owner, existing))
                {
                    reportError (getContextName ("ObjectImporter::createPointedObject"), describeSelfOwnership (uid, owner));
                    return nullptr;
                }

                object = existing;
                object->setParent (owner);

                auto* existingClass = object->getClass();
                (existingClass != nullptr ? existingClass : cls)->reinitializeObject (*object);
            }
        }
    }

    if (object == nullptr)
        object = cls->createObject (owner);

    // Entered before the object is loaded, so that references to it from inside its own State (a
    // child pointing back at its holder) resolve as well.
    if (uid != 0)
    {
        if (createdObjects == nullptr)
            createdObjects = std::make_unique<std::unordered_map<juce::uint64, Object*>>();

        (*createdObjects)[uid] = object;
    }

    // Whether the State could be read is not the question here: the object exists either way, and
    // the problems have been reported.
    if (object != nullptr)
        importObject (*object);

    return object;
}

bool ObjectImporter::readObject (Object* owner, Object*& result, Class* declaredClass)
{
    result = nullptr;
    const auto state = getCurrentState();

    switch (getStateType())
    {
        case State::Type::weakPointer:
        {
            const auto uid = state->getWeakPointer();

            if (uid == 0)
                return true;

            if (owner != nullptr)
                if (auto* space = findObjectSpace (owner))
                    result = space->findObject (uid);

            if (result == nullptr && createdObjects != nullptr)
            {
                const auto found = createdObjects->find (uid);

                if (found != createdObjects->end())
                    result = found->second;
            }

            if (result == nullptr && pendingStates != nullptr)
            {
                const auto pending = pendingStates->find (uid);

                if (pending != pendingStates->end())
                {
                    // Taken out of the table first: the State may refer to its own uid, and must not
                    // be created a second time while it is being created.
                    const auto pendingState = pending->second;
                    pendingStates->erase (pending);

                    pushState (pendingState);
                    result = createPointedObject (owner, declaredClass);
                    popState();
                }
            }

            // A reference to the holder itself or to one of its owners: the holder would own itself
            // (a circle of owners, and of references that nothing ever releases).
            if (result != nullptr && owner != nullptr && wouldOwnItself (*owner, result))
            {
                result = nullptr;
                reportError ("StateObjectImporter::readObject", describeSelfOwnership (uid, owner));
                return false;
            }

            if (result != nullptr)
                return true;

            auto* service = getCurrentService();

            reportError ("StateObjectImporter::readObject",
                         "Could not find object with uid " + uidToString (uid) + describeOwnerPath (owner)
                           + (service != nullptr ? " [Service: " + service->getServiceName() + "]" : juce::String()));
            return false;
        }

        case State::Type::ownedPointer:
        {
            pushState (state->getOwnedState());
            result = createPointedObject (owner, declaredClass);
            popState();

            // A State object made from a nested owned-pointer State holds the value beneath the
            // wrappers, not the wrappers themselves.
            if (auto* stateObject = dynamic_cast<StateObject*> (result))
            {
                auto held = stateObject->getState();

                if (held != nullptr && held->getType() == State::Type::ownedPointer)
                {
                    while (held != nullptr && held->getType() == State::Type::ownedPointer)
                        held = held->getOwnedState();

                    StateObject::setState (*stateObject, held, true);
                }
            }

            return result != nullptr;
        }

        // A native pointer is an address of another process, or of a time that is gone: it is never
        // turned into an object.
        case State::Type::voidType:
        case State::Type::boolean:
        case State::Type::integer:
        case State::Type::real:
        case State::Type::string:
        case State::Type::variables:
        case State::Type::classExpression:
        case State::Type::nativePointer:
        case State::Type::buffer:
        default:
            return false;
    }
}

bool ObjectImporter::readObjectVariable (const juce::String& name, Object& object)
{
    const VariableScope scope (*this, name);

    if (! scope.isEntered())
        return false;

    const ScopedLoading loading (object);
    return object.load (*this);
}

//==============================================================================
void ObjectImporter::reportError (const juce::String& contextName, const juce::String& message)
{
    context.error (message + " (in " + contextName + ")");
}

void ObjectImporter::reportWarning (const juce::String& contextName, const juce::String& message)
{
    context.warning (message + " (in " + contextName + ")");
}

void ObjectImporter::sendUnknownVariableWarning (const juce::String& className, const juce::String& variableName)
{
    reportWarning (getContextName ("ObjectImporter::sendUnknownVariableWarning"),
                   variableName.isEmpty() ? juce::String ("Missing variable name")
                                          : "Unknown variable " + variableName + " in " + className);
}

juce::String ObjectImporter::getContextName (const juce::String& defaultName) const
{
    if (const auto& state = getCurrentState(); state != nullptr && state->getDescription().isNotEmpty())
        return state->getDescription();

    if (const auto& root = stack.front(); root != nullptr && root->getDescription().isNotEmpty())
        return root->getDescription();

    return defaultName;
}

//==============================================================================
ObjectImporter::VariableScope::VariableScope (ObjectImporter& i, const juce::String& name)
    : importer (i)
{
    if (importer.getStateType() == State::Type::voidType)
        return;

    if (! importer.checkType (State::Type::variables))
        return;

    const auto& state = importer.getCurrentState();
    const auto index = state->indexOfVariable (name);

    if (index < 0)
        return;

    importer.pushState (state->getVariableValue (index));
    entered = true;
}

ObjectImporter::VariableScope::VariableScope (ObjectImporter& i, int index)
    : importer (i)
{
    if (index < 0 || index >= importer.getNumVariables())
        return;

    importer.pushState (importer.getCurrentState()->getVariableValue (index));
    entered = true;
}

ObjectImporter::VariableScope::~VariableScope()
{
    if (entered)
        importer.popState();
}

} // namespace zek
