#pragma once

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <map>

namespace flox
{

class DesignedObjectValueWidget;

//==============================================================================
/** What a DesignerObjectImporter reports into: a context that passes every report, section and
    question on to the one it was given, counting the errors on the way. */
class DesignerReportCounter
{
protected:
    explicit DesignerReportCounter (zek::ExecutionContext& target) : counting (target) {}

    class CountingContext : public zek::ExecutionContext
    {
    public:
        explicit CountingContext (zek::ExecutionContext& t) : target (t) {}

        void enterSection (const juce::String& name) override   { target.enterSection (name); }
        void leaveSection() override                             { target.leaveSection(); }
        void warning (const juce::String& text) override        { target.warning (text); }
        void error (const juce::String& text) override          { ++numErrors; target.error (text); }
        void information (const juce::String& text) override    { target.information (text); }

        bool askQuestion (const juce::String& question, const juce::String& answer, const juce::String& otherAnswer,
                          bool answerFirst) override
        {
            return target.askQuestion (question, answer, otherAnswer, answerFirst);
        }

        bool askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts) override
        {
            return target.askYesNo (question, canceled, furtherTexts);
        }

        bool askText (const juce::String& question, juce::String& text, const juce::StringArray& furtherTexts) override
        {
            return target.askText (question, text, furtherTexts);
        }

        zek::Library* askLibrary (const juce::StringArray& promptTexts) override   { return target.askLibrary (promptTexts); }
        int choosePresetLibrary (const juce::StringArray& names) override          { return target.choosePresetLibrary (names); }

        bool ask (const juce::String& question, bool& canceled, const juce::String& first, const juce::String& second,
                  const juce::String& third) override
        {
            return target.ask (question, canceled, first, second, third);
        }

        zek::ExecutionContext& target;
        int numErrors = 0;
    };

    CountingContext counting;
};

//==============================================================================
/**
    The importer that builds a designed widget's tree from its UI description: the object importer
    with what the description format adds.

    - Macros: an owned-pointer State whose class expression is the name of a macro (first letter
      upper-cased) is replaced by a copy of the macro with renewed uids, in which each weak pointer
      "-> @N" with 1 <= N <= the number of entries of the use site is replaced by the use site's N-th
      entry. A macro may use another; expansion stops, reported, past getMaxMacroExpansions() steps
      for one node (a macro that reaches itself), past as many macro-made nodes nested in each other
      (a macro whose body uses it again), or past getMaxExpansionsPerBuild() in one build; copies that
      would hold more than maxExpandedStatesPerBuild States in all are refused, counted before they are
      made; a macro that is no owned-pointer State is reported; such nodes are not created.
    - Conditional nodes: { "if-exists", "target", path..., node } creates node only when the path
      resolves from the root object (as a reference would) to a visible object; another second entry reports
      "Invalid syntax in if-exists (in DesignerObjectImporter::load)" and creates nothing.
    - References: a weak pointer given as { "target" | "this" | "context", path... } points to the
      root object, the designed widget, or a variable found by name in the designed widget or its
      owners (up to the top of a default instance), then down the path, whose entries are split at
      "."; a pointer at the end stands for what it points to (nothing when it is empty) unless the weak
      pointer is meant to point to pointers or a step starts with "*"; what does not resolve, or is not of the weak pointer's
      target class, leaves the pointer as it was, silently. A selection given as a list of references
      ({{"this"}}) selects the objects that resolve.
    - Each created value widget that needs a target and has none stands behind a no-target
      placeholder; each created widget whose identifier names a weak-pointer variable that the
      designed widget's class declares (not one every designed widget has, such as "target") is put
      in that variable.

    Everything is reported to the context given at construction, through one that counts the errors.
    Sizes from the description are bounded before anything is allocated or recursed. Used for one
    build, on the message thread.
*/
class DesignerObjectImporter : private DesignerReportCounter,
                               public zek::ObjectImporter
{
public:
    using Macros = std::map<juce::String, zek::StatePtr>;

    /** root: the owned-pointer State of the root widget; rootObject (may be null) is what "target"
        references start from; designed (may be null) is what "this" and "context" start from. */
    DesignerObjectImporter (zek::ExecutionContext& context, const zek::StatePtr& root, zek::Object* rootObject,
                            DesignedObjectValueWidget* designed, Macros macros);

    /** How many errors the import has reported so far (they go on to the context it was given): a
        load's answer does not tell whether it failed (a conditional node that creates nothing makes
        it false). */
    int getNumErrorsReported() const noexcept       { return counting.numErrors; }

    /** The macros of a description's "macros" entry, each name with its first letter upper-cased; a
        later entry replaces an earlier one of the same name. */
    static Macros readMacros (const zek::StatePtr& macrosEntry);

    /** How many expansions one node may go through (macros and conditional nodes): 64 unless set. */
    static int getMaxMacroExpansions() noexcept;
    static void setMaxMacroExpansions (int maximum) noexcept;

    /** How many expansions one build may make in all, the square of getMaxMacroExpansions() (a
        macro whose body uses it twice would otherwise double at each level); nodes past it are
        reported once and not created. */
    static int getMaxExpansionsPerBuild() noexcept;

    /** The longest reference path, in steps; longer ones resolve to nothing. */
    static constexpr int maxReferenceSteps = 64;

    /** How many States the macro copies of one build may hold in all. */
    static constexpr int maxExpandedStatesPerBuild = 1 << 16;

    //==============================================================================
    zek::Object* createPointedObject (zek::Object* owner, zek::Class* declaredClass) override;
    bool importObject (zek::Object& object) override;

    /** Resolves a reference State ({ "target" | "this" | "context", path... }) for a pointer of
        target class pointerTarget (may be null: any) held by holder (may be null); null when it does not
        resolve or resolves to an object of another class. */
    zek::Object* resolveReference (const zek::State& reference, zek::Class* pointerTarget, zek::Object* holder);

    /** Whether state has the form of a reference: a variables State whose first entry is a string. */
    static bool isReference (const zek::State* state);
    /** Whether state is a non-empty variables State of references only (for a selection). */
    static bool isReferenceList (const zek::State& state);

private:
    zek::Object* rootObject;
    DesignedObjectValueWidget* designed;
    Macros macros;
    int expansionNesting = 0;
    int expansionsMade = 0;
    juce::int64 expandedStates = 0;
    bool nestingReported = false;
    bool budgetReported = false;
    bool sizeReported = false;

    /** The State to create for the current node after macros and conditions; null (reported when it
        is an error) when nothing is to be created. */
    zek::StatePtr expandNode (const zek::StatePtr& node, int& expansions, juce::String& lastMacro);
    zek::StatePtr expandMacro (const zek::State& useSite, const zek::State& macro, const juce::String& name);
    /** The path made of reference's entries from firstEntry, followed from start (see resolveReference). */
    zek::Object* resolvePath (zek::Object& start, const zek::State& reference, int firstEntry,
                              zek::Class* pointerTarget, zek::Object* holder);
    zek::Object* finishCreatedObject (zek::Object* object);
};

} // namespace flox
