#include "Zek/Core/ClassRegistry.h"

#include "Zek/Core/Library.h"
#include "Zek/Core/ProcessSingleton.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/StateArena.h"

#include <algorithm>
#include <array>

namespace zek
{

namespace
{
    /** Creation and deletion of the registry; busy also covers its deletion, while it is emptied. */
    ProcessSingleton<ClassRegistry>& registrySlot()
    {
        static ProcessSingleton<ClassRegistry> slot;
        return slot;
    }

    // Class names come from peers too: a name in a message is cut there, so that a huge name costs
    // the log a line of its usual length.
    constexpr int maxQuotedLength = 200;

    juce::String quoted (const juce::String& text)
    {
        if (text.length() > maxQuotedLength)
            return "\"" + text.substring (0, maxQuotedLength) + "...\" (" + juce::String (text.length()) + " characters)";

        return "\"" + text + "\"";
    }
}

//==============================================================================
ClassRegistry* ClassRegistry::getInstance()
{
    return registrySlot().getOrCreate ([] { return new ClassRegistry(); });
}

ClassRegistry* ClassRegistry::getInstanceWithoutCreating() noexcept
{
    return registrySlot().get();
}

void ClassRegistry::deleteInstance()
{
    // The model lock first, then the global one: the order every thread that meets both uses
    // (a resolution under the model lock may ask for the registry).
    const juce::ScopedLock modelLock (getModelLock());
    const juce::ScopedLock sl (registrySlot().lock);

    auto* r = registrySlot().get();

    if (r == nullptr)
        return;

    registrySlot().busy = true;

    // Emptied while still reachable, so that what the destructors of its classes and lists look up
    // finds this registry (emptying) and not a new one.
    r->clear();
    registrySlot().instance.store (nullptr, std::memory_order_release);
    delete r;

    registrySlot().busy = false;
}

juce::CriticalSection& ClassRegistry::getModelLock() noexcept
{
    static juce::CriticalSection lock;
    return lock;
}

namespace
{
    std::atomic<juce::uint64> lastRegistrySerial { 0 };

    /** The last answers of findClass on one thread, by the address of the text's characters: objects
        that compute their class ask with their type's name, one shared string per type, so that the
        address alone finds the answer without hashing or comparing the text. An entry holds a
        reference to its text, which keeps those characters alive and unchanged (a shared string is
        never written in place): another text at that address has the same characters. An answer
        counts only for the registry and generation it was found in. */
    struct RecentFind
    {
        juce::uint64 registrySerial = 0;
        juce::uint64 generation = 0;
        juce::String text;
        Class* cls = nullptr;
    };

    constexpr int recentFindBits = 8;
    thread_local std::array<RecentFind, (size_t) 1 << recentFindBits> recentFinds;

    RecentFind& recentFindSlot (const juce::String& text) noexcept
    {
        const auto address = (juce::uint64) (juce::pointer_sized_uint) text.getCharPointer().getAddress();
        return recentFinds[codec::fibonacciSlot (address, recentFindBits)];
    }
}

ClassRegistry::ClassRegistry() : serial (++lastRegistrySerial)
{
    // Built before the registry, so it is destroyed after it whatever happens at exit.
    getModelLock();
}

ClassRegistry::~ClassRegistry()
{
    clear();
}

//==============================================================================
size_t ClassRegistry::StateHash::operator() (const StatePtr& s) const
{
    return s != nullptr ? (size_t) s->hash() : 0;
}

bool ClassRegistry::StateEquality::operator() (const StatePtr& a, const StatePtr& b) const
{
    if (a == b)
        return true;

    return a != nullptr && b != nullptr && a->equals (*b);
}

//==============================================================================
void ClassRegistry::registerClass (Class& cls)
{
    // A class must be named (Library::addClass, or the resolution that generated it) before it is registered.
    jassert (cls.getExpression() != nullptr);

    if (cls.getExpression() == nullptr)
        return;

    const juce::ScopedLock sl (getModelLock());
    classes[cls.getExpression()] = &cls;
    changed();
}

void ClassRegistry::unregisterClass (Class& cls)
{
    const juce::ScopedLock sl (getModelLock());

    auto it = classes.find (cls.getExpression());

    // Another library may have registered its own class under the same name since: its entry stays.
    if (it != classes.end() && it->second == &cls)
    {
        classes.erase (it);
        changed();
    }
}

void ClassRegistry::registerGenerator (ClassGenerator& generator)
{
    const juce::ScopedLock sl (getModelLock());

    auto& record = templates[generator.getName()];

    if (record == nullptr)
        record = std::make_unique<TemplateRecord>();

    record->generator = &generator;
    changed();
}

void ClassRegistry::unregisterGenerator (ClassGenerator& generator)
{
    const juce::ScopedLock sl (getModelLock());

    auto it = templates.find (generator.getName());

    if (it == templates.end())
        return;

    auto* record = it->second.get();
    changed();

    if (record->generator != &generator)
    {
        // Another generator has taken the name over: only what this one made goes (its code may be
        // about to be unloaded with its library).
        dropGeneratedClasses (*record, &generator);
        return;
    }

    record->generator = nullptr;
    dropGeneratedClasses (*record, nullptr);

    // Undeclaring may have looked the name up again; find the record anew before erasing it.
    it = templates.find (generator.getName());

    if (it != templates.end())
    {
        retireExpressions (*it->second);
        templates.erase (it);
    }
}

void ClassRegistry::dropGeneratedClasses (TemplateRecord& record, ClassGenerator* producer)
{
    std::vector<std::unique_ptr<Class>> dropped;

    for (auto it = record.generatedClasses.end(); it != record.generatedClasses.begin();)
    {
        --it;

        if (producer == nullptr || it->producer == producer)
        {
            dropped.push_back (std::move (it->cls));
            it = record.generatedClasses.erase (it);
        }
    }

    // Newest first. Each class is undeclared while it is still registered (so that what its default
    // instance and singleton instances do on the way out still finds it), then leaves the table, and
    // only then is deleted: no table keeps an entry for a deleted class.
    for (auto& cls : dropped)
        cls->undeclare();

    for (auto& cls : dropped)
    {
        unregisterClass (*cls);
        cls.reset();
    }
}

void ClassRegistry::retireExpressions (TemplateRecord& record)
{
    for (auto& entry : record.instanceExpressions)
        retiredExpressions.push_back (std::move (entry.second));

    record.instanceExpressions.clear();
}

//==============================================================================
Class* ClassRegistry::findClass (const juce::String& text)
{
    juce::String error;
    return findClass (text, error);
}

Class* ClassRegistry::findClass (const juce::String& text, juce::String& error)
{
    // Read before resolving: an answer is kept only when nothing changed meanwhile, so that a class
    // removed while this lookup ran is never kept for later ones.
    const auto seen = getGeneration();
    auto& recent = recentFindSlot (text);

    if (recent.generation == seen && recent.registrySerial == serial
         && recent.text.getCharPointer().getAddress() == text.getCharPointer().getAddress())
        return recent.cls;

    // Only answers the table keeps (found, not qualified) are kept here as well.
    const auto keepRecent = [&] (Class* cls)
    {
        recent.registrySerial = serial;
        recent.generation = seen;
        recent.text = text;
        recent.cls = cls;
    };

    {
        const std::lock_guard<std::mutex> sl (foundTextsLock);

        if (foundTextsGeneration != seen)
        {
            foundTexts.clear();
            foundTextsGeneration = seen;
        }
        else
        {
            const auto found = foundTexts.find (text);

            if (found != foundTexts.end())
            {
                keepRecent (found->second);
                return found->second;
            }
        }
    }

    const auto* expression = ClassExpression::parse (text, error);
    auto* cls = expression != nullptr ? resolve (expression, error) : nullptr;

    // A qualified expression names a class attribute, which a class may set again without any change
    // of the registry: it is resolved each time. Failures are too, with their error text.
    if (cls != nullptr && expression->getKind() != ClassExpression::Kind::qualified)
    {
        const std::lock_guard<std::mutex> sl (foundTextsLock);

        if (foundTextsGeneration == seen && getGeneration() == seen)
        {
            if (foundTexts.size() >= maxFoundTexts)
                foundTexts.clear();

            foundTexts.emplace (text, cls);
            keepRecent (cls);
        }
    }

    return cls;
}

bool ClassRegistry::hasClass (const juce::String& text)
{
    return findClass (text) != nullptr;
}

Class* ClassRegistry::resolve (const ClassExpression* expression)
{
    juce::String error;
    return resolve (expression, error);
}

Class* ClassRegistry::resolve (const ClassExpression* expression, juce::String& error)
{
    const juce::ScopedLock sl (getModelLock());
    return resolveLocked (expression, error);
}

Class* ClassRegistry::resolveLocked (const ClassExpression* expression, juce::String& error)
{
    if (expression == nullptr)
    {
        error = "Empty class expression";
        return nullptr;
    }

    if (expression->getKind() == ClassExpression::Kind::qualified)
    {
        // A chain A:b:c is resolved from its primary A outwards, one attribute at a time: chains can
        // be of any length, so they are walked rather than recursed.
        std::vector<const ClassExpression*> steps;
        const auto* primary = expression;

        while (primary->getKind() == ClassExpression::Kind::qualified)
        {
            steps.push_back (primary);
            primary = primary->getQualifier();

            if (primary == nullptr)
            {
                error = "Empty class expression";
                return nullptr;
            }
        }

        auto* base = resolveLocked (primary, error);

        for (auto step = steps.rbegin(); step != steps.rend() && base != nullptr; ++step)
        {
            const auto& attributeName = (*step)->getName();

            if (auto* attributeClass = base->getClassAttribute (attributeName, nullptr))
                base = attributeClass;
            else if (attributeName != "interpolationKey")
            {
                error = "Could not find parameter " + attributeName + " in class " + (*step)->getQualifier()->toString();
                return nullptr;
            }
        }

        return base;
    }

    auto found = classes.find (expression);

    if (found != classes.end())
        return found->second;

    if (expression->getKind() != ClassExpression::Kind::templateInstance)
    {
        error = "Could not find class " + quoted (expression->toString());
        return nullptr;
    }

    // An expression whose template record was dropped is never registered again: its class is
    // looked up (or generated) under the expression that the record holds now.
    const auto& templateName = expression->getName();
    const auto* canonical = internTemplateInstanceLocked (templateName, expression->getParameters());

    if (canonical == nullptr)
    {
        error = "Could not find class " + quoted (expression->toString());
        return nullptr;
    }

    if (canonical != expression)
    {
        found = classes.find (canonical);

        if (found != classes.end())
            return found->second;
    }

    auto recordIt = templates.find (templateName);
    auto* generator = recordIt != templates.end() ? recordIt->second->generator : nullptr;

    if (generator == nullptr)
    {
        error = "Could not find class generator " + quoted (templateName);
        return nullptr;
    }

    if (std::find (expressionsBeingGenerated.begin(), expressionsBeingGenerated.end(), canonical)
            != expressionsBeingGenerated.end())
    {
        error = "Could not generate class " + quoted (canonical->toString()) + ": it is needed to generate itself";
        return nullptr;
    }

    expressionsBeingGenerated.push_back (canonical);
    auto generated = generator->generate (canonical->getParameters(), error);
    expressionsBeingGenerated.erase (std::find (expressionsBeingGenerated.begin(), expressionsBeingGenerated.end(), canonical));

    if (generated == nullptr)
        return nullptr;

    // Generation resolves other classes, which may have generated and even dropped records: look
    // the record up again, and give up if this generator is no longer the one of the name.
    recordIt = templates.find (templateName);

    if (recordIt == templates.end() || recordIt->second->generator != generator)
    {
        error = "Could not find class generator " + quoted (templateName);
        return nullptr;
    }

    // Someone may have generated the same class while this one was being made.
    found = classes.find (canonical);

    if (found != classes.end())
        return found->second;

    auto* cls = generated.get();
    cls->setLibrary (generator->getLibrary());
    cls->setExpression (canonical);
    recordIt->second->generatedClasses.push_back ({ std::move (generated), generator });
    classes[canonical] = cls;
    changed();
    cls->declare();
    return cls;
}

//==============================================================================
void ClassRegistry::addSingletons (std::unique_ptr<AutoDeclaredSingletons> list)
{
    if (list == nullptr)
        return;

    const juce::ScopedLock sl (getModelLock());
    singletonLists.push_back (std::move (list));
}

void ClassRegistry::removeSingletons (AutoDeclaredSingletons* list)
{
    std::unique_ptr<AutoDeclaredSingletons> removed;

    const juce::ScopedLock sl (getModelLock());

    for (auto it = singletonLists.begin(); it != singletonLists.end(); ++it)
    {
        if (it->get() == list)
        {
            removed = std::move (*it);
            singletonLists.erase (it);
            break;
        }
    }
}

void ClassRegistry::classDeclared (Class& cls)
{
    const juce::ScopedLock sl (getModelLock());
    changed();

    // By index: creating an instance may declare more classes and even add lists.
    for (size_t i = 0; i < singletonLists.size(); ++i)
        singletonLists[i]->classDeclared (cls);
}

void ClassRegistry::classUndeclared (Class& cls)
{
    const juce::ScopedLock sl (getModelLock());
    changed();

    for (size_t i = 0; i < singletonLists.size(); ++i)
        singletonLists[i]->classUndeclared (cls);
}

void ClassRegistry::resetGeneratedDefaultObjects (ClassGenerator& generator)
{
    const juce::ScopedLock sl (getModelLock());

    auto it = templates.find (generator.getName());

    if (it == templates.end())
        return;

    // By index: deleting a default instance may generate classes of the same template.
    auto& generated = it->second->generatedClasses;

    for (size_t i = 0; i < generated.size(); ++i)
        generated[i].cls->resetDefaultObject();
}

void ClassRegistry::clear()
{
    std::map<juce::String, std::unique_ptr<ClassExpression>> oldPlain;
    std::map<std::pair<const ClassExpression*, juce::String>, std::unique_ptr<ClassExpression>> oldQualified;
    std::vector<std::unique_ptr<ClassExpression>> oldRetired;

    {
        const juce::ScopedLock sl (getModelLock());

        // Every generated class is undeclared before any is deleted: one may be the base of another.
        for (auto& entry : templates)
            for (auto it = entry.second->generatedClasses.rbegin(); it != entry.second->generatedClasses.rend(); ++it)
                it->cls->undeclare();

        while (! templates.empty())
        {
            auto it = templates.begin();
            auto record = std::move (it->second);
            templates.erase (it);

            record->generator = nullptr;
            dropGeneratedClasses (*record, nullptr);
            retireExpressions (*record);
        }

        classes.clear();
        changed();

        while (! singletonLists.empty())
        {
            auto list = std::move (singletonLists.back());
            singletonLists.pop_back();
            list.reset();
        }

        oldRetired.swap (retiredExpressions);
    }

    // Expressions go last, after every class that could still print or look one up.
    {
        const juce::ScopedLock sl (plainExpressionsLock);
        oldPlain.swap (plainExpressions);
    }

    {
        const juce::ScopedLock sl (qualifiedExpressionsLock);
        oldQualified.swap (qualifiedExpressions);
    }

    numExpressionsFromInput = 0;
}

//==============================================================================
const ClassExpression* ClassRegistry::internPlain (const juce::String& name)
{
    const juce::ScopedLock sl (plainExpressionsLock);

    auto& slot = plainExpressions[name];

    if (slot == nullptr)
        slot = std::make_unique<ClassExpression> (ClassExpression::Kind::plain, name, nullptr, StatePtr());

    return slot.get();
}

const ClassExpression* ClassRegistry::internTemplateInstance (const juce::String& name, const StatePtr& parameters)
{
    if (parameters == nullptr)
        return nullptr;

    const juce::ScopedLock sl (getModelLock());
    return internTemplateInstanceLocked (name, parameters);
}

const ClassExpression* ClassRegistry::internTemplateInstanceLocked (const juce::String& name, const StatePtr& parameters)
{
    if (parameters == nullptr)
        return nullptr;

    auto& record = templates[name];

    if (record == nullptr)
        record = std::make_unique<TemplateRecord>();

    auto found = record->instanceExpressions.find (parameters);

    if (found != record->instanceExpressions.end())
        return found->second.get();

    // The expression lives as long as the registry: parameters from a reader's arena are copied out
    // of it, or they would keep the whole document they came from.
    const auto kept = StateArena::holdsArenaStates (*parameters) ? State::cloneWithUidKey (*parameters, 0) : parameters;
    auto expression = std::make_unique<ClassExpression> (ClassExpression::Kind::templateInstance, name, nullptr, kept);
    auto* result = expression.get();
    record->instanceExpressions.emplace (kept, std::move (expression));
    return result;
}

const ClassExpression* ClassRegistry::internQualified (const ClassExpression* qualifier, const juce::String& name)
{
    if (qualifier == nullptr)
        return nullptr;

    const juce::ScopedLock sl (qualifiedExpressionsLock);

    auto& slot = qualifiedExpressions[{ qualifier, name }];

    if (slot == nullptr)
        slot = std::make_unique<ClassExpression> (ClassExpression::Kind::qualified, name, qualifier, StatePtr());

    return slot.get();
}

//==============================================================================
namespace
{
    std::atomic<int>& maxExpressionsFromInput() noexcept
    {
        static std::atomic<int> limit { ClassRegistry::defaultMaxExpressionsFromInput };
        return limit;
    }
}

void ClassRegistry::setMaxExpressionsFromInput (int limit) noexcept
{
    maxExpressionsFromInput().store (juce::jmax (0, limit));
}

int ClassRegistry::getMaxExpressionsFromInput() noexcept
{
    return maxExpressionsFromInput().load();
}

bool ClassRegistry::admitFromInput (const ClassExpression* existing, bool namesClass, const juce::String& text,
                                    juce::String& error)
{
    if (existing != nullptr)
        return true;

    if (numExpressionsFromInput.load() < getMaxExpressionsFromInput() || namesClass)
    {
        ++numExpressionsFromInput;
        return true;
    }

    error = "Too many class names read: " + quoted (text) + " is new, and no more than "
          + juce::String (getMaxExpressionsFromInput()) + " new class names may be read";
    return false;
}

const ClassExpression* ClassRegistry::internPlainFromInput (const juce::String& name, juce::String& error)
{
    const juce::ScopedLock sl (plainExpressionsLock);

    auto found = plainExpressions.find (name);

    // A plain name that is not interned yet names no class: registration interns the names it maps.
    if (! admitFromInput (found != plainExpressions.end() ? found->second.get() : nullptr, false, name, error))
        return nullptr;

    auto& slot = plainExpressions[name];

    if (slot == nullptr)
        slot = std::make_unique<ClassExpression> (ClassExpression::Kind::plain, name, nullptr, StatePtr());

    return slot.get();
}

const ClassExpression* ClassRegistry::internTemplateInstanceFromInput (const juce::String& name, const StatePtr& parameters,
                                                                       juce::String& error)
{
    if (parameters == nullptr)
        return nullptr;

    const juce::ScopedLock sl (getModelLock());

    const ClassExpression* existing = nullptr;
    auto recordIt = templates.find (name);

    if (recordIt != templates.end())
    {
        auto found = recordIt->second->instanceExpressions.find (parameters);

        if (found != recordIt->second->instanceExpressions.end())
            existing = found->second.get();
    }

    // A new instance counts even when its template has a generator: each one generates a class of
    // its own, kept for the life of the registry.
    if (! admitFromInput (existing, false, name + "(...)", error))
        return nullptr;

    return existing != nullptr ? existing : internTemplateInstanceLocked (name, parameters);
}

const ClassExpression* ClassRegistry::internQualifiedFromInput (const ClassExpression* qualifier, const juce::String& name,
                                                                juce::String& error)
{
    if (qualifier == nullptr)
        return nullptr;

    {
        const juce::ScopedLock sl (qualifiedExpressionsLock);
        auto found = qualifiedExpressions.find ({ qualifier, name });

        if (found != qualifiedExpressions.end())
            return found->second.get();
    }

    // Past the limit, a new step is made only when it reads a class attribute of a known class.
    // Resolution takes the model lock: the leaf lock is not held meanwhile.
    bool namesClass = false;

    if (numExpressionsFromInput.load() >= getMaxExpressionsFromInput())
    {
        juce::String ignored;

        if (auto* base = resolve (qualifier, ignored))
            namesClass = name == "interpolationKey" || base->getClassAttribute (name, nullptr) != nullptr;
    }

    const juce::ScopedLock sl (qualifiedExpressionsLock);
    auto& slot = qualifiedExpressions[{ qualifier, name }];

    if (slot == nullptr)
    {
        if (! admitFromInput (nullptr, namesClass, qualifier->toString() + ":" + name, error))
        {
            qualifiedExpressions.erase ({ qualifier, name });
            return nullptr;
        }

        slot = std::make_unique<ClassExpression> (ClassExpression::Kind::qualified, name, qualifier, StatePtr());
    }

    return slot.get();
}

//==============================================================================
ClassGenerator* ClassRegistry::findGenerator (const juce::String& templateName)
{
    const juce::ScopedLock sl (getModelLock());

    auto it = templates.find (templateName);
    return it != templates.end() ? it->second->generator : nullptr;
}

int ClassRegistry::getNumGeneratedClasses (const juce::String& templateName)
{
    const juce::ScopedLock sl (getModelLock());

    auto it = templates.find (templateName);
    return it != templates.end() ? (int) it->second->generatedClasses.size() : 0;
}

} // namespace zek
