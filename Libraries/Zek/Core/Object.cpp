#include "Zek/Core/Object.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/View.h"
#include "Zek/Core/native/TypeName.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace zek
{

//==============================================================================
template <typename Callback>
Object::LoopResult Object::notifyViews (Callback&& callback, const LifeGuard* watched)
{
    if (views == nullptr)
        return LoopResult::completed;

    LifeGuard guard (*this);
    views->positions.push_back (0);

    // removeView() moves the positions of running loops, so the top entry always designates the
    // view being called; views appended meanwhile are reached because the size is read each time.
    while (views->positions.back() < (juce::int64) views->views.size())
    {
        auto* view = views->views[(size_t) views->positions.back()];
        callback (*view);

        if (! guard.alive)
            return LoopResult::objectDeleted;

        if (watched != nullptr && ! watched->alive)
        {
            views->positions.pop_back();
            return LoopResult::watchedDeleted;
        }

        ++views->positions.back();
    }

    views->positions.pop_back();
    return LoopResult::completed;
}

namespace
{
    // The class cache is the one field of an object that a thread other than the tree's own may
    // fill: getClass() computes the class on first use, and objects shared between threads (services,
    // meta-classes, messages) are asked for it from several threads at once. Every thread computes
    // the same class; the cache is read and written atomically so that none sees a torn pointer.
    Class* loadClass (const std::atomic<Class*>& slot) noexcept        { return slot.load (std::memory_order_acquire); }
    void storeClass (std::atomic<Class*>& slot, Class* cls) noexcept   { slot.store (cls, std::memory_order_release); }
}

//==============================================================================
Object::Object (Class* cls) noexcept
    : objectClass (cls)
{
}

Object::~Object()
{
    // Whoever is still running a loop or changed() on this object must stop touching it.
    for (auto* guard = lifeGuards; guard != nullptr; guard = guard->outer)
        guard->alive = false;

    lifeGuards = nullptr;

    if (hasFlag (notifying))
    {
        getCurrentExecutionContext().error ("We are about to delete an object that is inside changed(). Imminent probable crash! UID = "
                                            + uidToString (uid)
                                            + ", space = " + (space != nullptr ? space->getSpaceName() : juce::String ("<none>"))
                                            + ", flags = " + juce::String::toHexString (flags & ~(juce::uint32) viewsHearChanges)
                                            + ", referenceCounter = " + juce::String ((juce::int32) (juce::uint32) (juce::uint64) referenceCounter)
                                            + ", numChanges = " + juce::String ((juce::int32) (juce::uint32) (juce::uint64) numChanges));
    }

    if (views != nullptr)
    {
        notifyViews ([this] (View& view) { view.objectDeleted (*this); }, nullptr);

        // Disconnect: the views forget this object, and the observing parts of weak pointers
        // empty their pointer.
        notifyViews ([this] (View& view)
        {
            view.observed.erase (this);
            view.observedObjectDeleted (*this);
        }, nullptr);

        views.reset();
    }

    // A store into an object whose lifetime ends here is dead to the optimiser, which drops it
    // (g++'s lifetime dead-store elimination): written through a volatile lvalue it stays.
    *static_cast<volatile juce::uint64*> (&uid) = deletedObjectUid;
}

//==============================================================================
juce::String Object::getClassName() const
{
    auto* cls = loadClass (objectClass);

    if (cls != nullptr && cls->getExpression() != nullptr)
        return cls->getClassExpressionText();

    return getTypeClassName (typeid (*this));
}

Class* Object::computeClass()
{
    return findClass (getClassName());
}

void Object::setClass (Class* newClass)
{
    if (newClass == nullptr)
    {
        storeClass (objectClass, nullptr);
        return;
    }

    // A more precise class already known (a derived one) is kept.
    auto* known = loadClass (objectClass);

    // The same class again (as every copy of a default gives) needs no walk up the bases.
    if (known == newClass || (known != nullptr && known->inheritsFrom (newClass)))
        return;

    storeClass (objectClass, newClass);
}

Class* Object::computeAndCacheClass()
{
    // Two threads may both compute it; they find the same class, and the cache keeps one of them.
    auto* computed = computeClass();
    storeClass (objectClass, computed);
    return computed;
}

Class* Object::getKnownClass() const noexcept
{
    return loadClass (objectClass);
}

void Object::adoptComputedClass (Class* cls) noexcept
{
    // As getClass() fills the cache: an object is used by one thread at a time.
    if (loadClass (objectClass) == nullptr)
        storeClass (objectClass, cls);
}

Class* Object::findClassFromTypeName()
{
    if (auto* cls = loadClass (objectClass))
        return cls;

    auto name = getTypeClassName (typeid (*this));

    if (name.isEmpty() || name.containsAnyOf ("<>():"))
        return nullptr;

    return findClass (name);
}

void Object::markAsDefaultInstance (Class* cls)
{
    setClass (cls);
    setFlag (defaultInstance | defaultInstanceMark);

    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* variable = getVariable (i))
        {
            auto* declaration = getVariableDeclarationAt (i);
            variable->markAsDefaultInstance (declaration != nullptr ? declaration->getDeclaredClass() : nullptr);
        }
}

int Object::getNumVariables()
{
    auto* cls = getClass();
    return cls != nullptr ? cls->getNumVariables() : 0;
}

Object* Object::getVariable (int index)
{
    auto* cls = getClass();

    if (cls == nullptr || index < 0 || index >= cls->getNumVariables())
        return nullptr;

    return cls->getVariable (*this, index);
}

void Object::setParentAndVariables (Object* newParent)
{
    setParent (newParent);

    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* variable = getVariable (i))
            variable->setParentAndVariables (this);
}

bool Object::isDefaultInstanceRoot() const noexcept
{
    return parent != nullptr && hasFlag (defaultInstance) && ! parent->hasFlag (defaultInstance);
}

//==============================================================================
void Object::handleMirroringMessage (Message& message)
{
    notifyViews ([this, &message] (View& view) { view.messageReceived (*this, message); }, nullptr);
}

//==============================================================================
void Object::addReference()
{
    if (referenceCounter == notCountedMark)
        referenceCounter = 0;

    ++referenceCounter;

    if (space != nullptr && isAttached() && referenceCounter == 1)
        space->objectCreated (*this);
}

void Object::releaseReference (bool deleteIfZero)
{
    if (isVariable())
        return;

    // Releasing an object nobody holds is a bookkeeping error of the caller.
    jassert (referenceCounter > 0);

    if (referenceCounter <= 0)
        return;

    if (--referenceCounter == 0 && deleteIfZero)
        destroy();
}

//==============================================================================
void Object::attach (ObjectSpaceBase* newSpace, Class* cls, Object* newParent)
{
    if (cls != nullptr)
        setClass (cls);

    setParent (newParent);

    if (space == nullptr && newSpace != nullptr)
    {
        space = newSpace;
        newSpace->registerObject (*this);
    }

    setFlag (attached);
    attachVariables();

    if (newSpace != nullptr && ! isVariable() && referenceCounter > 0)
        newSpace->objectCreated (*this);
}

void Object::attachVariables()
{
    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* variable = getVariable (i))
        {
            auto* declaration = getVariableDeclarationAt (i);
            variable->attach (space, declaration != nullptr ? declaration->getDeclaredClass() : nullptr, this);
        }
}

void Object::detachVariablesFromSpace()
{
    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* variable = getVariable (i))
            variable->detachFromSpace();
}

void Object::detachFromSpace()
{
    detachFromSpaceGuarded();
}

bool Object::detachFromSpaceGuarded()
{
    const bool wasAttached = isAttached();

    if (wasAttached)
    {
        LifeGuard guard (*this);
        const bool wasNotifying = hasFlag (notifying);

        setFlag (attached, false);
        setFlag (notifying);

        if (space != nullptr)
        {
            space->objectDetached (*this);

            if (! guard.alive)
                return false;
        }

        if (notifyViews ([this] (View& view) { view.objectDetached (*this); }, nullptr) == LoopResult::objectDeleted)
            return false;

        if (! wasNotifying)
            setFlag (notifying, false);
    }

    detachVariablesFromSpace();

    if (wasAttached && space != nullptr)
    {
        space->removeUid (uid);
        space = nullptr;
    }

    uid = 0;
    return true;
}

void Object::markDying()
{
    setFlag (dying);

    const auto n = getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* variable = getVariable (i))
            variable->markDying();
}

void Object::prepareDestruction()
{
    prepareDestructionGuarded();
}

bool Object::prepareDestructionGuarded()
{
    if (hasFlag (dying))
        return true;

    markDying();

    if (space != nullptr)
    {
        LifeGuard guard (*this);
        space->objectRemoved (*this);

        if (! guard.alive)
            return false;
    }

    return detachFromSpaceGuarded();
}

void Object::destroy()
{
    referenceCounter = 0;

    if (isAttached())
    {
        const bool stillAlive = hasFlag (dying) ? detachFromSpaceGuarded()
                                                : prepareDestructionGuarded();

        // A callback of the detachment already deleted the object: deleting it again would free it twice.
        if (! stillAlive)
            return;
    }

    uid = 0;
    delete this;
}

//==============================================================================
void Object::changed()
{
    ++numChanges;

    if (hasFlag (dying))
        return;

    // A value on its own (a function's output, a temporary) has nobody to tell but itself: its
    // onChanged comes last, with nothing after it to guard or to mark as inside the notification.
    if (parent == nullptr && space == nullptr && views == nullptr)
    {
        onChanged();
        return;
    }

    // A nested changed() on the same object (from a view) must not clear the flag of the outer one.
    const bool wasNotifying = hasFlag (notifying);
    setFlag (notifying);

    LifeGuard guard (*this);

    onChanged();

    if (! guard.alive)
        return;

    // The owners: counters grow up to the first counted object whose holder does not propagate;
    // owners reached through a propagating holder hear of it without counting.
    Object* child = this;
    bool propagate = true;

    while (auto* owner = child->parent)
    {
        if (child->isVariable())
        {
            if (propagate)
                ++owner->numChanges;
        }
        else if (owner->hasFlag (propagateChildrenChanges))
        {
            propagate = false;
        }
        else
        {
            break;
        }

        bool ownerAlive;

        {
            LifeGuard ownerGuard (*owner);
            owner->variableChanged (*child, *this);
            ownerAlive = ownerGuard.alive;
        }

        if (! guard.alive)
            return;

        if (! ownerAlive)
            break;

        child = owner;
    }

    if (space != nullptr)
    {
        space->objectChanged (*this);

        if (! guard.alive)
            return;
    }

    // Most changes reach no view that hears them: the loop over the views starts only when one of
    // the objects it would visit has such a view. The flag tells it without reading the list, which
    // many objects have only for the weak pointers that watch them.
    for (auto* viewed = this;;)
    {
        if (viewed->hasFlag (viewsHearChanges))
        {
            if (! notifyViewsOfChange (guard))
                return;

            break;
        }

        auto* owner = viewed->parent;

        if (owner == nullptr || ! (viewed->isVariable() || owner->hasFlag (propagateChildrenChanges)))
            break;

        viewed = owner;
    }

    if (! wasNotifying)
        setFlag (notifying, false);
}

bool Object::notifyViewsOfChange (const LifeGuard& changedObjectGuard)
{
    Object* viewed = this;

    for (;;)
    {
        // Views that ignore changes (the observing parts of weak pointers, mostly) are not called: an
        // object watched only by them has nobody to tell at this level.
        const auto result = ! viewed->hasFlag (viewsHearChanges)
                              ? LoopResult::completed
                              : viewed->notifyViews ([viewed, this] (View& view) { view.objectChanged (*viewed, *this); },
                                                     viewed == this ? nullptr : &changedObjectGuard);

        if (! changedObjectGuard.alive)
            return false;

        if (result != LoopResult::completed)
            return true;   // an owner on the way up is gone: nothing above it can be reached

        auto* owner = viewed->parent;

        if (owner == nullptr || ! (viewed->isVariable() || owner->hasFlag (propagateChildrenChanges)))
            return true;

        viewed = owner;
    }
}

bool Object::forEachView (const std::function<void (View&)>& fn)
{
    return notifyViews ([&fn] (View& view) { fn (view); }, nullptr) != LoopResult::objectDeleted;
}

void Object::addView (View* view)
{
    jassert (view != nullptr);

    if (view == nullptr)
        return;

    if (views == nullptr)
        views = std::make_unique<ViewList>();

    views->views.push_back (view);

    if (view->hearsChanges())
    {
        ++views->numHearingChanges;
        setFlag (viewsHearChanges);
    }
}

void Object::removeView (View* view)
{
    if (views == nullptr)
        return;

    auto& list = views->views;
    auto it = std::find (list.begin(), list.end(), view);

    if (it == list.end())
        return;

    const auto index = (juce::int64) (it - list.begin());

    for (auto& position : views->positions)
        if (position >= index)
            --position;

    list.erase (it);

    if (view->hearsChanges() && --views->numHearingChanges == 0)
        setFlag (viewsHearChanges, false);
}

int Object::getNumViews() const noexcept
{
    return views != nullptr ? (int) views->views.size() : 0;
}

View* Object::getView (int index) const noexcept
{
    if (views == nullptr || index < 0 || index >= (int) views->views.size())
        return nullptr;

    return views->views[(size_t) index];
}

Object* Object::findSubstitute()
{
    Object* substitute = nullptr;

    notifyViews ([this, &substitute] (View& view)
    {
        if (substitute == nullptr)
            substitute = view.substitute (*this);
    }, nullptr);

    return substitute != nullptr ? substitute : this;
}

//==============================================================================
bool isDeletedObject (const Object* object) noexcept
{
    return object == nullptr || object->getUid() == deletedObjectUid;
}

juce::String uidToString (juce::uint64 uid)
{
    if (uid == 0)
        return "nil";

    return "@" + juce::String::toHexString (uid);
}

namespace
{
    juce::String computeTypeClassName (const char* mangledName)
    {
        const auto name = native::demangleTypeName (mangledName);

        // Drop every qualification of the outermost name ("zek::ObjectSpace", "a::b::C",
        // "(anonymous namespace)::Foo"), but leave template arguments as they are.
        int depth = 0;
        int start = 0;
        const auto length = name.length();

        for (int i = 0; i < length; ++i)
        {
            const auto c = name[i];

            if (c == '<' || c == '(')
                ++depth;
            else if (c == '>' || c == ')')
                --depth;
            else if (depth == 0 && c == ':' && i + 1 < length && name[i + 1] == ':')
                start = ++i + 1;
        }

        return name.substring (start);
    }

    /** The class names of compiled types, by the address of their run-time name. Demangling costs
        allocations and a parse, and every new object without a class asks for its type's name: each
        type is demangled once. An entry also keeps the name's bytes, compared on every hit: a library
        unloaded and another loaded in its place may put a different name at the same address. */
    struct TypeClassNameCache
    {
        struct Entry
        {
            std::string mangled;
            juce::String className;
        };

        // Beyond this many types, names are demangled each time: the table never grows without end.
        static constexpr size_t maxEntries = 4096;

        std::mutex lock;
        std::unordered_map<const char*, Entry> entries;
    };

    TypeClassNameCache& typeClassNameCache()
    {
        // Never destroyed: objects are still asked for their class while statics are torn down.
        static auto* cache = new TypeClassNameCache();
        return *cache;
    }
}

juce::String getTypeClassName (const std::type_info& type)
{
    const char* mangled = type.name();

    if (mangled == nullptr)
        return computeTypeClassName (mangled);

    // Each thread first asks the few types it met last, without taking the shared table's lock.
    struct RecentTypeName
    {
        const char* mangled = nullptr;
        std::string mangledBytes;
        juce::String className;
    };

    constexpr int recentTypeNameBits = 7;
    thread_local std::array<RecentTypeName, (size_t) 1 << recentTypeNameBits> recentTypeNames;
    auto& recent = recentTypeNames[codec::fibonacciSlot ((juce::uint64) (juce::pointer_sized_uint) mangled, recentTypeNameBits)];

    if (recent.mangled == mangled && recent.mangledBytes == mangled)
        return recent.className;

    const auto keepRecent = [&] (const juce::String& className)
    {
        recent.mangled = mangled;
        recent.mangledBytes = mangled;
        recent.className = className;
    };

    auto& cache = typeClassNameCache();

    {
        const std::lock_guard<std::mutex> sl (cache.lock);
        auto found = cache.entries.find (mangled);

        if (found != cache.entries.end() && found->second.mangled == mangled)
        {
            keepRecent (found->second.className);
            return found->second.className;
        }
    }

    // Demangled outside the lock; two threads may both do it and store the same name.
    auto className = computeTypeClassName (mangled);

    const std::lock_guard<std::mutex> sl (cache.lock);

    if (cache.entries.size() < TypeClassNameCache::maxEntries || cache.entries.count (mangled) != 0)
    {
        cache.entries[mangled] = { mangled, className };
        keepRecent (cache.entries[mangled].className);
    }

    return className;
}

//==============================================================================
OwnerReference::OwnerReference (OwnerReference&& other) noexcept
    : held (std::exchange (other.held, nullptr))
{
}

OwnerReference& OwnerReference::operator= (OwnerReference&& other) noexcept
{
    if (this != &other)
    {
        releaseOwnerReference (*this);
        held = std::exchange (other.held, nullptr);
    }

    return *this;
}

OwnerReference::~OwnerReference()
{
    releaseOwnerReference (*this);
}

OwnerReference retainOwnerReference (Object* object)
{
    for (auto* o = object; o != nullptr; o = o->getParent())
    {
        if (o->isVariable())
        {
            // Meta-classes, services and the program are never counted: nothing above them is held.
            if (dynamic_cast<CppClass*> (o) != nullptr
                 || dynamic_cast<ServiceInterface*> (o) != nullptr
                 || dynamic_cast<ProgramInterface*> (o) != nullptr)
                return {};

            continue;
        }

        if (o->getReferenceCount() == 0)
            return {};

        o->addReference();
        return OwnerReference (o);
    }

    return {};
}

void releaseOwnerReference (OwnerReference& holder)
{
    if (auto* o = std::exchange (holder.held, nullptr))
        o->releaseReference (true);
}

} // namespace zek
