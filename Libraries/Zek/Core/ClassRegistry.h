#pragma once

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassGenerator.h"

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

namespace zek
{

class AutoDeclaredSingletons;

//==============================================================================
/**
    The process-wide table from class expressions to meta-classes and from template names to the
    generators of parameterised classes. It interns every class expression and keeps the lists of
    auto-declared singletons.

    Any thread may look classes up. Resolution, generation, declaration of generated classes and the
    classes' default instances, friendly names and associated classes all run under one recursive
    model lock (getModelLock), so no two of them can wait on each other in opposite orders. Interning
    of plain and qualified names takes leaf locks of its own.
*/
class ClassRegistry
{
public:
    /** The registry, created on first use; null only for a re-entrant call during its construction. */
    static ClassRegistry* getInstance();
    /** The registry if it exists, without creating it. */
    static ClassRegistry* getInstanceWithoutCreating() noexcept;
    /** Deletes the process-wide registry (shutdown). */
    static void deleteInstance();

    /** The recursive lock that guards resolution, generation, templates and the per-class caches. */
    static juce::CriticalSection& getModelLock() noexcept;

    ~ClassRegistry();

    //==============================================================================
    /** Maps the class's expression to it, replacing an earlier entry without a message. */
    void registerClass (Class& cls);
    /** Erases the entry of the class's expression when it maps to this class (an entry that another
        class has taken over since stays). */
    void unregisterClass (Class& cls);
    /** Makes generator the one of its name (creating the template record), replacing an earlier one. */
    void registerGenerator (ClassGenerator& generator);
    /** Unregisters, undeclares and deletes the classes this generator made. When it is the generator
        of its record, the whole record goes: every class generated under its name, and its interned
        template expressions are retired (kept alive until clear(), never found again). */
    void unregisterGenerator (ClassGenerator& generator);

    /** Parses the text and resolves it; null when either fails (the error text says why). A text
        found once is answered from a table until the next change (getGeneration), without parsing
        it again: exports look up the class of every object they meet. */
    Class* findClass (const juce::String& text);
    Class* findClass (const juce::String& text, juce::String& error);
    /** The class of an expression, generating a parameterised class on its first use; null with
        "Could not find class ...", "Could not find class generator ...", "Could not find parameter ..."
        or the generator's error. Any thread. */
    Class* resolve (const ClassExpression* expression);
    Class* resolve (const ClassExpression* expression, juce::String& error);
    bool hasClass (const juce::String& text);

    /** Grows at every change that may give a class expression another class: a class or generator
        registered or unregistered, a class generated, declared or undeclared, the registry cleared.
        What caches a resolved class keeps it while this stays the same. Any thread. */
    juce::uint64 getGeneration() const noexcept     { return generation.load (std::memory_order_acquire); }
    /** Tells this registry from any made before it in the process (each starts its generation afresh):
        what caches an answer keeps the serial with the generation. */
    juce::uint64 getSerial() const noexcept         { return serial; }

    /** The most texts findClass keeps answers for; the table starts afresh when it is full. */
    static constexpr size_t maxFoundTexts = 4096;

    /** Takes ownership of a singleton list. */
    void addSingletons (std::unique_ptr<AutoDeclaredSingletons> list);
    /** Removes and deletes a singleton list; nothing for a list the registry does not hold. */
    void removeSingletons (AutoDeclaredSingletons* list);
    /** Called by Class::declare and Class::undeclare: forwarded to every singleton list in order. */
    void classDeclared (Class& cls);
    void classUndeclared (Class& cls);

    /** Deletes the default instances of the classes generated under the generator's name. */
    void resetGeneratedDefaultObjects (ClassGenerator& generator);
    /** Drops every record (undeclaring and deleting the generated classes), every class entry, every
        interned expression and every singleton list. */
    void clear();

    //==============================================================================
    // Interning (used by ClassExpression).
    /** Plain names take a leaf lock of their own. */
    const ClassExpression* internPlain (const juce::String& name);
    /** Template instances are interned in their template's record, under the model lock; the
        expression shares parameters, which must not be changed afterwards. Null for empty parameters. */
    const ClassExpression* internTemplateInstance (const juce::String& name, const StatePtr& parameters);
    /** Qualified names take a leaf lock of their own; null for a null qualifier. */
    const ClassExpression* internQualified (const ClassExpression* qualifier, const juce::String& name);

    //==============================================================================
    // Interning of names read from outside input (the text and binary readers). Every expression
    // lives as long as the registry, so what a peer may make the process keep is bounded: readers may
    // intern at most getMaxExpressionsFromInput() new expressions in all. Past that, an expression that
    // is not interned yet is only made when it names a class attribute of a known class; any other,
    // a new instance of a template with a generator included (it would generate a class), is refused
    // with the error text, and the reader fails. Names of registered classes are interned already and always read. Code that
    // interns names on purpose (registration, generators) uses the functions above, which are not
    // limited.
    const ClassExpression* internPlainFromInput (const juce::String& name, juce::String& error);
    const ClassExpression* internTemplateInstanceFromInput (const juce::String& name, const StatePtr& parameters,
                                                            juce::String& error);
    const ClassExpression* internQualifiedFromInput (const ClassExpression* qualifier, const juce::String& name,
                                                     juce::String& error);

    static constexpr int defaultMaxExpressionsFromInput = 100000;
    /** The process-wide limit (defaultMaxExpressionsFromInput until set); a negative value counts as 0. */
    static void setMaxExpressionsFromInput (int limit) noexcept;
    static int getMaxExpressionsFromInput() noexcept;
    /** How many expressions the readers have interned in this registry so far. */
    int getNumExpressionsFromInput() const noexcept    { return numExpressionsFromInput.load(); }

    /** The generator registered under a template name, or null. */
    ClassGenerator* findGenerator (const juce::String& templateName);
    /** The number of classes generated so far under a template name. */
    int getNumGeneratedClasses (const juce::String& templateName);

private:
    ClassRegistry();

    struct StateHash     { size_t operator() (const StatePtr& s) const; };
    struct StateEquality { bool operator() (const StatePtr& a, const StatePtr& b) const; };

    /** A class made by a generator, with the generator that made it: when that generator goes, its
        classes go with it even if another generator has taken over the template name since. */
    struct GeneratedClass
    {
        std::unique_ptr<Class> cls;
        ClassGenerator* producer = nullptr;
    };

    struct TemplateRecord
    {
        ClassGenerator* generator = nullptr;
        std::vector<GeneratedClass> generatedClasses;
        std::unordered_map<StatePtr, std::unique_ptr<ClassExpression>, StateHash, StateEquality> instanceExpressions;
    };

    // Guarded by the model lock.
    std::map<const ClassExpression*, Class*> classes;
    std::map<juce::String, std::unique_ptr<TemplateRecord>> templates;
    std::vector<std::unique_ptr<AutoDeclaredSingletons>> singletonLists;
    /** Template-instance expressions whose record was dropped. States, qualified expressions and the
        parameters of other template instances may still point to them, so they are kept (never looked
        up again: resolution re-interns them) until the registry is cleared. */
    std::vector<std::unique_ptr<ClassExpression>> retiredExpressions;
    /** Template instances whose generation is in progress, to stop a generator that asks for its own
        class from recursing without end. */
    std::vector<const ClassExpression*> expressionsBeingGenerated;

    // Leaf locks: nothing is called while they are held.
    juce::CriticalSection plainExpressionsLock;
    std::map<juce::String, std::unique_ptr<ClassExpression>> plainExpressions;
    juce::CriticalSection qualifiedExpressionsLock;
    std::map<std::pair<const ClassExpression*, juce::String>, std::unique_ptr<ClassExpression>> qualifiedExpressions;

    std::atomic<int> numExpressionsFromInput { 0 };

    std::atomic<juce::uint64> generation { 0 };
    // Tells this registry from any made before it at the same address, for the answers each thread
    // keeps of its own (see findClass).
    const juce::uint64 serial;
    // Leaf lock: the texts findClass resolved, valid for foundTextsGeneration only.
    std::mutex foundTextsLock;
    std::unordered_map<juce::String, Class*> foundTexts;
    juce::uint64 foundTextsGeneration = 0;

    void changed() noexcept     { generation.fetch_add (1, std::memory_order_acq_rel); }

    const ClassExpression* internTemplateInstanceLocked (const juce::String& name, const StatePtr& parameters);
    /** Counts one more expression interned from input; false (with the error) when the limit is
        reached and the expression names no class. */
    bool admitFromInput (const ClassExpression* existing, bool namesClass, const juce::String& text,
                         juce::String& error);
    Class* resolveLocked (const ClassExpression* expression, juce::String& error);
    /** Unregisters, undeclares and deletes the classes of a record made by producer (all of them when
        producer is null). */
    void dropGeneratedClasses (TemplateRecord& record, ClassGenerator* producer);
    void retireExpressions (TemplateRecord& record);

    JUCE_DECLARE_NON_COPYABLE (ClassRegistry)
};

} // namespace zek
