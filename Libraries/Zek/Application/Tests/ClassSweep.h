#pragma once

// A sweep over every class that the loaded libraries register, and every class reachable from them
// (bases, classes named by class attributes, the declared classes of variables, the classes of a
// default instance's variables: this takes in the classes that templates generate for the
// libraries). Each class must declare without a report, give every attribute of every declaration a
// State whose default loads without a report and is what a new instance holds, keep the class "Void"
// for variables that are really void, create its default instance when it is concrete (a new
// instance equal to it), and carry that instance through text and binary State and back into a new
// instance unchanged, with and without its read-only variables.
//
// A declared default that names a class no library declares (a class that only plug-ins bring) loads
// as nothing wherever the object model applies it, and nothing is written anywhere: the sweep is the
// one place that tells. It finds it as a failure of its own kind, which the caller accepts for the
// classes it knows plug-ins bring and for no other, so that a misspelt class name still fails.
//
// A later layer's test program runs it with its own libraries added to the top-level library: create
// a DeclarationReportCollector before the object model starts (a fixture base DeclarationReports,
// listed first, does it), then call sweepClasses on the top-level library and judge the result with
// expectSweepFindsOnly.

#include "Zek/Atomic/Void.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

namespace zek::test
{

/** One fault found by the sweep: the class, the variable (empty when the fault is the whole class's)
    and what is wrong. */
struct ClassSweepFailure
{
    juce::String className;
    juce::String variableName;
    juce::String problem;
    /** For a declared default that names a class no library declares: that class; empty otherwise. */
    juce::String undeclaredClass = {};

    juce::String describe() const
    {
        return className + (variableName.isNotEmpty() ? "::" + variableName : juce::String()) + ": " + problem;
    }
};

/** A fault the sweep is known to find, in code that another part of the project mends: the sweep
    still expects it, so that the entry is removed once it is fixed. */
struct KnownSweepFailure
{
    const char* className;
    const char* variableName;    ///< "" for the class itself
    const char* problemContains; ///< a piece of the problem text
};

//==============================================================================
/**
    Collects what every class declaration reports while it exists (declarations drop their reports
    otherwise). Create it before the libraries are declared, that is before initializeObjectModel,
    and keep it until the sweep is over; one at a time.
*/
class DeclarationReportCollector
{
public:
    DeclarationReportCollector()
    {
        jassert (current == nullptr); // one collector at a time
        current = this;
        previous = Class::setDeclarationReportObserver (&record);
    }

    ~DeclarationReportCollector()
    {
        Class::setDeclarationReportObserver (previous);
        current = nullptr;
    }

    /** What the declaration of the class named so reported, empty when nothing. */
    juce::String getReports (const juce::String& className) const
    {
        const juce::ScopedLock sl (lock);
        const auto found = reports.find (className);
        return found != reports.end() ? found->second : juce::String();
    }

private:
    static inline DeclarationReportCollector* current = nullptr;
    Class::DeclarationReportObserver previous = nullptr;
    juce::CriticalSection lock;
    std::map<juce::String, juce::String> reports;

    static void record (const Class& cls, const juce::String& text)
    {
        if (current == nullptr)
            return;

        const juce::ScopedLock sl (current->lock);
        current->reports[cls.getClassExpressionText()] += text;
    }

    JUCE_DECLARE_NON_COPYABLE (DeclarationReportCollector)
};

/** A base for a later layer's sweep fixture, listed before the fixture that starts the object model:
    its collector then exists before the libraries are declared and outlives the model. */
struct DeclarationReports
{
    DeclarationReportCollector reports;
};

//==============================================================================
namespace sweepdetail
{
    struct ObjectDeleter
    {
        void operator() (Object* o) const   { delete o; }
    };

    using ObjectHandle = std::unique_ptr<Object, ObjectDeleter>;

    /** The classes of a library tree, each library's in registration order before its sub-libraries'. */
    inline void collectLibraryClasses (const Library& library, std::vector<Class*>& classes)
    {
        for (int i = 0; i < library.getNumClasses(); ++i)
            classes.push_back (library.getClassAt (i));

        for (int i = 0; i < library.getNumSubLibraries(); ++i)
            collectLibraryClasses (*library.getSubLibrary (i), classes);
    }

    /** The class among cls and its bases that declares the variable of that index. */
    inline Class* declaringClass (Class& cls, int index)
    {
        auto* owner = &cls;

        for (auto* base = cls.getDeclaredBaseClass(); base != nullptr && index < base->getNumVariables();
             base = base->getDeclaredBaseClass())
            owner = base;

        return owner;
    }

    /** Runs what may fail a test (the round-trip helpers), and hands back its failures instead. */
    template <class Function>
    std::vector<juce::String> interceptFailures (Function&& function)
    {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter (
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            function();
        }

        std::vector<juce::String> messages;

        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult (i).failed())
                messages.push_back (juce::String (results.GetTestPartResult (i).message()).trim());

        return messages;
    }

    /** Loads a declared default the way the default instance gets it, but keeps what the load
        reports. */
    inline juce::String reportsOfLoadingDefault (Object& variable, const State& defaultState)
    {
        const auto state = makeState (defaultState);

        if (auto* variableClass = variable.getClass())
            state->setVersion (variableClass->getVersion());

        juce::String reports;
        ToStringExecutionContext context (reports);
        ObjectImporter importer (context, state, true);
        importer.importObject (variable);
        return reports;
    }

    /** The class named by reports that say only that a class was not found, when no class of that
        name is registered; empty for any other reports. */
    inline juce::String undeclaredClassOnlyReported (const juce::String& reports)
    {
        const auto lines = juce::StringArray::fromLines (reports.trim());
        const juce::String prefix ("Error: Could not find class \"");

        if (lines.size() != 1 || ! lines[0].startsWith (prefix))
            return {};

        const auto name = lines[0].substring (prefix.length()).upToFirstOccurrenceOf ("\"", false, false);
        return name.isNotEmpty() && findClass (name) == nullptr ? name : juce::String();
    }

    class Sweep
    {
    public:
        explicit Sweep (const DeclarationReportCollector& r) : reports (r), voidClass (findClass ("Void")) {}

        void add (Class* cls)
        {
            if (cls != nullptr && seen.insert (cls).second)
                classes.push_back (cls);
        }

        /** Sweeps every class added, and every class they lead to, in the order they were found. */
        std::vector<ClassSweepFailure> run()
        {
            // The list grows while it is walked: each class adds the classes it leads to.
            for (size_t i = 0; i < classes.size(); ++i)
                sweepClass (*classes[i]);

            return std::move (failures);
        }

    private:
        const DeclarationReportCollector& reports;
        Class* const voidClass;
        std::vector<Class*> classes;
        std::set<Class*> seen;
        std::set<std::pair<Class*, juce::String>> voidChecked;
        std::vector<ClassSweepFailure> failures;

        void fail (const Class& cls, const juce::String& variable, const juce::String& problem)
        {
            failures.push_back ({ cls.getClassExpressionText(), variable, problem });
        }

        void sweepClass (Class& cls)
        {
            if (! cls.isDeclared())
                fail (cls, {}, "is not declared");

            add (cls.getDeclaredBaseClass());

            // Classes named by class attributes ("target" and the like) are swept too.
            for (int a = 0; a < cls.getNumAttributes(); ++a)
                if (auto& state = cls.getAttributeAt (a); state != nullptr && state->getType() == State::Type::classExpression)
                    add (cls.getClassAttribute (cls.getAttributeNameAt (a), nullptr));
            checkDeclarationReports (cls);

            for (int i = cls.getNumInheritedVariables(); i < cls.getNumVariables(); ++i)
                checkDeclaration (cls, *cls.getVariableDeclarationAt (i));

            if (cls.isAbstract())
                return;

            try
            {
                checkInstance (cls);
            }
            catch (const std::exception& e)
            {
                fail (cls, {}, juce::String ("an exception escaped: ") + e.what());
            }
            catch (...)
            {
                fail (cls, {}, "an exception escaped");
            }
        }

        // The reports come as entries ("Error: ...", "Warning: ...", ">..." for information), a parse
        // error followed by the lines that locate it. An entry names its stream ("Declaration of
        // C::variable::default"); a type that did not resolve names only itself, so it goes to the
        // variables declared Void that are not void.
        void checkDeclarationReports (Class& cls)
        {
            juce::StringArray entries;

            for (auto& line : juce::StringArray::fromLines (reports.getReports (cls.getClassExpressionText())))
            {
                if (line.trim().isEmpty())
                    continue;

                // "Could not parse value" closes the parse error before it, which names the stream.
                const bool startsEntry = (line.startsWith ("Error: ") && ! line.startsWith ("Error: Could not parse value"))
                                         || line.startsWith ("Warning: ") || line.startsWith (">");

                if (entries.isEmpty() || startsEntry)
                    entries.add (line.trim());
                else
                    entries.getReference (entries.size() - 1) << " / " << line.trim();
            }

            for (auto& entry : entries)
            {
                juce::StringArray variables;

                for (int i = cls.getNumInheritedVariables(); i < cls.getNumVariables(); ++i)
                {
                    const auto& n = cls.getVariableDeclarationAt (i)->getName();

                    if (entry.contains ("Declaration of " + cls.getClassExpressionText() + "::" + n + "::"))
                        variables.add (n);
                }

                if (variables.isEmpty() && entry.contains ("Could not parse class name: "))
                    variables = voidDeclaredButNotVoid (cls);

                fail (cls, variables.joinIntoString (", "), "its declaration reported: " + entry);
            }
        }

        /** The own variables declared Void whose member is not a Void (all of them when the class
            cannot be made). */
        juce::StringArray voidDeclaredButNotVoid (Class& cls)
        {
            ObjectHandle instance (cls.createObject());
            juce::StringArray names;

            for (int i = cls.getNumInheritedVariables(); i < cls.getNumVariables(); ++i)
            {
                auto* declaration = cls.getVariableDeclarationAt (i);

                if (declaration->getDeclaredClass() != voidClass)
                    continue;

                auto* variable = instance != nullptr ? instance->getVariable (i) : nullptr;

                if (variable == nullptr || dynamic_cast<Void*> (variable) == nullptr)
                    names.add (declaration->getName());
            }

            return names;
        }

        void checkDeclaration (Class& cls, const VariableDeclaration& declaration)
        {
            const auto& variable = declaration.getName();
            auto* declared = declaration.getDeclaredClass();

            if (declared == nullptr)
                fail (cls, variable, "has no declared class");

            add (declared);

            for (int a = 0; a < declaration.getNumAttributes(); ++a)
                if (declaration.getAttributeAt (a) == nullptr)
                    fail (cls, variable, "attribute \"" + declaration.getAttributeNameAt (a) + "\" does not parse");

            const auto defaultState = declaration.getAttribute ("default");

            if (defaultState == nullptr || declared == nullptr)
                return;

            // The variable as the class holds it when the class can be made (its declaration may
            // give it more than its type does), else a new instance of the declared type.
            ObjectHandle owner (cls.createObject());
            ObjectHandle standalone;
            Object* target = nullptr;

            if (owner != nullptr)
                target = owner->getVariable (cls.findVariableIndex (variable));

            if (target == nullptr)
            {
                standalone.reset (declared->createObject());
                target = standalone.get();
            }

            if (target == nullptr)
                return;

            // A new instance got the default through the default instance: loading it again changes nothing.
            const auto contentOf = [] (const Object& o) { return StateObjectExporter::objectToState (o, ObjectExporter::omitUids, true); };
            const auto before = contentOf (*target);
            const auto loadReports = reportsOfLoadingDefault (*target, *defaultState);

            if (const auto undeclared = undeclaredClassOnlyReported (loadReports); undeclared.isNotEmpty())
                failures.push_back ({ cls.getClassExpressionText(), variable,
                                      "its default names \"" + undeclared + "\", a class that no library declares", undeclared });
            else if (loadReports.isNotEmpty())
                fail (cls, variable, "its default " + defaultState->toString() + " does not load: " + loadReports.trim());
            else if (owner != nullptr && ! contentOf (*target)->equals (*before))
                fail (cls, variable, "its default " + defaultState->toString() + " is not what a new instance holds: "
                                         + before->toString());
        }

        void checkInstance (Class& cls)
        {
            ObjectHandle created (cls.createObject());

            if (created == nullptr)
            {
                fail (cls, {}, "is concrete but creates no instance");
                return;
            }

            auto* defaultObject = cls.getDefaultObject();

            if (defaultObject == nullptr)
            {
                fail (cls, {}, "is concrete but has no default instance");
                return;
            }

            if (defaultObject->getClass() != &cls)
                fail (cls, {}, "its default instance has the class " + describeClass (defaultObject->getClass()));

            if (created->getClass() != &cls)
                fail (cls, {}, "a new instance has the class " + describeClass (created->getClass()));

            if (! created->equals (*defaultObject))
                fail (cls, {}, "a new instance " + created->toString() + " differs from the default instance " + defaultObject->toString());

            for (int i = 0; i < cls.getNumVariables(); ++i)
                checkVariableObject (cls, i, *defaultObject);

            // As messages carry objects, and as copies and mirrors do, read-only variables included.
            checkRoundTrip (cls, *defaultObject, 0, "");
            checkRoundTrip (cls, *defaultObject, ObjectExporter::exportReadOnlyVariables, " (read-only variables included)");
        }

        static juce::String describeClass (Class* c)
        {
            return c != nullptr ? c->getClassExpressionText() : juce::String ("(none)");
        }

        // A variable declared "Void" must be a void member: a type that did not resolve falls back to
        // Void, and then the member it stands for is left out of everything the class does.
        void checkVariableObject (Class& cls, int index, Object& instance)
        {
            auto* declaration = cls.getVariableDeclarationAt (index);
            auto* variable = instance.getVariable (index);
            auto* owner = declaringClass (cls, index);

            if (variable == nullptr)
            {
                fail (*owner, declaration->getName(), "has no variable object in " + cls.getClassExpressionText());
                return;
            }

            add (variable->getClass());

            if (! voidChecked.insert ({ owner, declaration->getName() }).second)
                return;

            const bool declaredVoid = declaration->getDeclaredClass() == voidClass;
            const bool isVoid = dynamic_cast<Void*> (variable) != nullptr;

            if (declaredVoid && ! isVoid)
                fail (*owner, declaration->getName(),
                      juce::String ("is declared Void but holds a ") + typeid (*variable).name());
        }

        void checkRoundTrip (Class& cls, const Object& source, juce::uint32 flags, const juce::String& how)
        {
            const auto makeTarget = [&cls] { return std::unique_ptr<Object> (cls.createObject()); };
            std::vector<std::pair<juce::String, juce::String>> differing; // variable ("" for the whole), what

            const auto messages = interceptFailures ([&]
            {
                expectLoadsAfterRoundTrips (source, makeTarget, flags, { throughText, throughBinary },
                                            [&] (const Object& loaded)
                {
                    if (loaded.equals (source))
                        return;

                    auto& l = const_cast<Object&> (loaded);
                    auto& s = const_cast<Object&> (source);
                    bool named = false;

                    for (int i = 0; i < s.getNumVariables() && i < l.getNumVariables(); ++i)
                    {
                        auto* a = s.getVariable (i);
                        auto* b = l.getVariable (i);

                        if (a != nullptr && b != nullptr && ! b->equals (*a))
                        {
                            differing.emplace_back (cls.getVariableDeclarationAt (i)->getName(),
                                                    a->toString() + " came back as " + b->toString());
                            named = true;
                        }
                    }

                    if (! named)
                        differing.emplace_back (juce::String(), source.toString() + " came back as " + loaded.toString());
                });
            });

            for (auto& m : messages)
                fail (cls, {}, "round trip" + how + ": " + juce::StringArray::fromLines (m).joinIntoString (" / "));

            // Text and binary usually lose the same thing: say it once.
            std::set<std::pair<juce::String, juce::String>> reported;

            for (auto& d : differing)
                if (reported.insert (d).second)
                    fail (cls, d.first, "round trip" + how + " changed it: " + d.second);
        }
    };
}

//==============================================================================
/** Sweeps every class of the library tree under root (the top-level library for everything loaded)
    and every class reachable from them, and returns what it found, in the order of the classes. A
    tree without a class is a failure of its own: a sweep that looked at nothing proves nothing. */
inline std::vector<ClassSweepFailure> sweepClasses (const Library& root, const DeclarationReportCollector& reports)
{
    std::vector<Class*> libraryClasses;
    sweepdetail::collectLibraryClasses (root, libraryClasses);

    if (libraryClasses.empty())
        return { { root.getLibraryName(), {}, "holds no class: nothing was swept" } };

    sweepdetail::Sweep sweep (reports);

    for (auto* cls : libraryClasses)
        sweep.add (cls);

    return sweep.run();
}

/** Fails the calling test for every failure that no known entry matches, and for every known entry
    that matches no failure any more (the fault is mended: remove the entry). A default that names one
    of classesOnlyPluginsBring, which no library of the program declares, is no failure. */
inline void expectSweepFindsOnly (const std::vector<ClassSweepFailure>& failures,
                                  const std::vector<KnownSweepFailure>& known,
                                  const juce::StringArray& classesOnlyPluginsBring = {})
{
    std::vector<bool> knownSeen (known.size(), false);

    for (auto& f : failures)
    {
        if (f.undeclaredClass.isNotEmpty() && classesOnlyPluginsBring.contains (f.undeclaredClass))
            continue;

        bool expected = false;

        for (size_t k = 0; k < known.size(); ++k)
        {
            if (f.className == known[k].className && f.variableName == known[k].variableName
                && f.problem.contains (known[k].problemContains))
            {
                knownSeen[k] = true;
                expected = true;
            }
        }

        if (! expected)
            ADD_FAILURE() << f.describe();
    }

    for (size_t k = 0; k < known.size(); ++k)
        if (! knownSeen[k])
            ADD_FAILURE() << "Known failure no longer found (remove it from the list): " << known[k].className
                          << (*known[k].variableName != 0 ? "::" : "") << known[k].variableName << ": " << known[k].problemContains;
}

} // namespace zek::test
