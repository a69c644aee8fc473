#include "Zek/Core/Library.h"
#include "Zek/Core/ProcessSingleton.h"

#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/CoreMetaClasses.h"

#include <algorithm>

namespace zek
{

namespace
{
    ClassRegistry* registry()
    {
        return ClassRegistry::getInstance();
    }

    /** Removal never brings back a registry that shutdown has already deleted: without one there is
        nothing left to unregister from. */
    ClassRegistry* existingRegistry()
    {
        return ClassRegistry::getInstanceWithoutCreating();
    }

    ProcessSingleton<TopLevelLibrary>& topLevelSlot()
    {
        static ProcessSingleton<TopLevelLibrary> slot;
        return slot;
    }
}

//==============================================================================
Library::Library() = default;

Library::~Library()
{
    removeEverything();
}

Class* Library::computeClass()
{
    return LibraryClass::getInstance();
}

void Library::removeEverything()
{
    // A library deleted while declared leaves the model first, so that the singleton lists let go of
    // the instances of its classes before the classes go.
    undeclare();

    while (! subLibraries.empty())
    {
        auto library = std::move (subLibraries.back());
        subLibraries.pop_back();
        library->undeclare();
        library.reset();
    }

    while (! classes.empty())
        removeClass (classes.back().get());

    while (! generators.empty())
    {
        auto generator = std::move (generators.back());
        generators.pop_back();

        if (auto* r = existingRegistry())
            r->unregisterGenerator (*generator);
    }
}

void Library::addLibrary (std::unique_ptr<Library> library)
{
    jassert (library != nullptr);

    if (library == nullptr)
        return;

    library->setParent (this);
    subLibraries.push_back (std::move (library));
}

//==============================================================================
Class* Library::addClass (const juce::String& name, std::unique_ptr<Class> cls)
{
    jassert (cls != nullptr);

    if (cls == nullptr)
        return nullptr;

    auto* result = cls.get();
    result->setLibrary (this);
    result->setExpression (ClassExpression::fromName (name));

    if (auto* r = registry())
        r->registerClass (*result);

    classes.push_back (std::move (cls));
    return result;
}

ClassGenerator* Library::addClassGenerator (const juce::String& name, std::unique_ptr<ClassGenerator> generator)
{
    jassert (generator != nullptr);

    if (generator == nullptr)
        return nullptr;

    auto* result = generator.get();
    result->library = this;
    result->name = name;

    if (auto* r = registry())
        r->registerGenerator (*result);

    generators.push_back (std::move (generator));
    return result;
}

//==============================================================================
void Library::declare()
{
    // Libraries are declared on the thread that loads them, but a class generated meanwhile on another
    // thread may name one of these classes as its base: the model lock keeps that thread from seeing a
    // class half-declared.
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    // By index: declaring a class may run code that adds to the library.
    for (size_t i = 0; i < classes.size(); ++i)
        classes[i]->declare();

    for (size_t i = 0; i < subLibraries.size(); ++i)
        subLibraries[i]->declare();

    declared = true;
}

void Library::undeclare()
{
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    if (! declared)
        return;

    for (auto i = subLibraries.size(); i > 0; --i)
        subLibraries[i - 1]->undeclare();

    for (auto i = classes.size(); i > 0; --i)
        classes[i - 1]->undeclare();

    declared = false;
}

//==============================================================================
void Library::removeClass (Class* cls)
{
    auto it = std::find_if (classes.begin(), classes.end(), [cls] (const auto& c) { return c.get() == cls; });

    if (it == classes.end())
        return;

    auto removed = std::move (*it);
    classes.erase (it);

    // Undeclared first, so that no singleton list keeps an instance of a class that is gone.
    removed->undeclare();

    if (auto* r = existingRegistry())
        r->unregisterClass (*removed);

    removed.reset();
}

void Library::removeClassGenerator (const juce::String& name)
{
    auto it = std::find_if (generators.begin(), generators.end(), [&name] (const auto& g) { return g->getName() == name; });

    if (it == generators.end())
        return;

    auto removed = std::move (*it);
    generators.erase (it);

    if (auto* r = existingRegistry())
        r->unregisterGenerator (*removed);

    removed.reset();
}

void Library::removeLibrary (const juce::String& name)
{
    auto it = std::find_if (subLibraries.begin(), subLibraries.end(),
                            [&name] (const auto& l) { return l->getLibraryName() == name; });

    if (it == subLibraries.end())
        return;

    auto removed = std::move (*it);
    subLibraries.erase (it);
    removed->undeclare();
    removed.reset();
}

void Library::removeSubLibrary (Library* library)
{
    auto it = std::find_if (subLibraries.begin(), subLibraries.end(),
                            [library] (const auto& l) { return l.get() == library; });

    if (it == subLibraries.end())
        return;

    auto removed = std::move (*it);
    subLibraries.erase (it);
    removed->undeclare();
    removed.reset();
}

//==============================================================================
Class* Library::findOwnClass (const juce::String& name) const
{
    for (auto& cls : classes)
        if (cls->getExpression() != nullptr && cls->getExpression()->getKind() == ClassExpression::Kind::plain
             && cls->getExpression()->getName() == name)
            return cls.get();

    return nullptr;
}

Library* Library::findLibrary (const juce::String& name) const
{
    for (auto& l : subLibraries)
        if (l->getLibraryName() == name)
            return l.get();

    return nullptr;
}

Library* Library::findLibraryByPath (const juce::String& path) const
{
    const auto slash = path.indexOfChar ('/');

    if (slash < 0)
        return findLibrary (path);

    auto* first = findLibrary (path.substring (0, slash));
    return first != nullptr ? first->findLibraryByPath (path.substring (slash + 1)) : nullptr;
}

void Library::collectClasses (Class* baseClass, bool concreteOnly, std::vector<Class*>& list) const
{
    if (baseClass == nullptr)
        return;

    for (auto& cls : classes)
        if (cls->inheritsFrom (baseClass) && ! (concreteOnly && cls->isAbstract()))
            list.push_back (cls.get());

    for (auto& l : subLibraries)
        l->collectClasses (baseClass, concreteOnly, list);
}

void Library::resetDefaultObjects()
{
    for (auto& l : subLibraries)
        l->resetDefaultObjects();

    for (auto& cls : classes)
        cls->resetDefaultObject();

    if (auto* r = existingRegistry())
        for (auto& generator : generators)
            r->resetGeneratedDefaultObjects (*generator);
}

//==============================================================================
void Library::addRegistrations (const LibraryRegistration* rows, size_t numRows)
{
    for (size_t i = 0; i < numRows; ++i)
    {
        if (rows[i].createClass != nullptr)
            addClass (rows[i].name, rows[i].createClass());
        else
            addClassGenerator (rows[i].name, rows[i].createGenerator());
    }
}

void Library::removeRegistrations (const LibraryRegistration* rows, size_t numRows)
{
    undeclare();

    for (auto i = numRows; i-- > 0;)
    {
        if (rows[i].createClass != nullptr)
            removeClass (findOwnClass (rows[i].name));
        else
            removeClassGenerator (rows[i].name);
    }
}

//==============================================================================
TopLevelLibrary* TopLevelLibrary::getInstance()
{
    return topLevelSlot().getOrCreate ([] { return new TopLevelLibrary(); });
}

TopLevelLibrary* TopLevelLibrary::getInstanceWithoutCreating() noexcept
{
    return topLevelSlot().get();
}

void TopLevelLibrary::deleteInstance()
{
    TopLevelLibrary* t = nullptr;

    {
        const juce::ScopedLock sl (topLevelSlot().lock);
        t = topLevelSlot().instance.exchange (nullptr, std::memory_order_acq_rel);

        if (t == nullptr)
            return;

        // While it goes, a library that asks for the top-level library gets null, not a new one.
        topLevelSlot().busy = true;
    }

    // Deleted outside the global lock: deleting takes the model lock, and a thread holding the model
    // lock may be asking for the top-level library at that moment.
    delete t;

    const juce::ScopedLock sl (topLevelSlot().lock);
    topLevelSlot().busy = false;
}

void TopLevelLibrary::addLibrary (std::unique_ptr<Library> library)
{
    if (library == nullptr)
        return;

    auto* added = library.get();
    Library::addLibrary (std::move (library));
    added->declare();
}

//==============================================================================
AutoDeclaredSingletons::AutoDeclaredSingletons (const juce::String& name) : baseClassName (name)
{
}

AutoDeclaredSingletons::~AutoDeclaredSingletons()
{
    // The instances normally went as their classes were undeclared. Any left here still have their
    // classes (a class is undeclared before it is deleted), so they can go with the list rather than
    // leak. Last first, like everything else that is taken apart.
    while (! instances.empty())
        instances.pop_back();
}

void AutoDeclaredSingletons::classDeclared (Class& cls)
{
    addInstanceFor (cls);
    classesChanged();
}

void AutoDeclaredSingletons::addInstanceFor (Class& cls)
{
    if (baseClass == nullptr)
    {
        if (cls.getClassExpressionText() == baseClassName)
            baseClass = &cls;

        return;
    }

    if (cls.isAbstract() || ! cls.inheritsFrom (baseClass))
        return;

    for (auto& instance : instances)
        if (instance->getClass() == &cls)
            return;

    if (auto* instance = cls.createObject (nullptr))
        instances.emplace_back (instance);
}

void AutoDeclaredSingletons::classUndeclared (Class& cls)
{
    std::vector<std::unique_ptr<Object>> removed;

    for (auto it = instances.begin(); it != instances.end();)
    {
        if ((*it)->getClass() == &cls)
        {
            removed.push_back (std::move (*it));
            it = instances.erase (it);
        }
        else
        {
            ++it;
        }
    }

    if (&cls == baseClass)
        baseClass = nullptr;

    classesChanged();

    // Deleted once the list is consistent again: a destructor may look at the list.
    removed.clear();
}

juce::StringArray AutoDeclaredSingletons::getInstanceNames() const
{
    juce::StringArray names;

    for (auto& instance : instances)
        names.add (instance->getName());

    // Code-point order, whatever the locale.
    std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    return names;
}

Object* AutoDeclaredSingletons::findInstanceByName (const juce::String& name) const
{
    for (auto& instance : instances)
        if (instance->getName() == name)
            return instance.get();

    return nullptr;
}

Object* AutoDeclaredSingletons::findInstanceByClassName (const juce::String& name) const
{
    for (auto& instance : instances)
        if (auto* cls = instance->getClass())
            if (cls->getClassExpressionText() == name)
                return instance.get();

    return nullptr;
}

} // namespace zek
