// The tool module's two sub-libraries, "Function" and "Animation": what each registers, in which
// order, with which base, abstractness, class attributes and version, and how the tool library takes
// them apart again.

#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "PalvoSDK/Tool/Animation/CuePlayMode.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CuePlayState.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/ElementTrackBlock.h"
#include "PalvoSDK/Tool/Animation/Footage.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Type/SpeedFactor.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "PalvoSDK/Tool/Animation/TimelineAction.h"
#include "PalvoSDK/Tool/Animation/TimelineActionEnumerations.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Animation/TimelinePosition.h"
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "PalvoSDK/Tool/Function/ColorFunction.h"
#include "PalvoSDK/Tool/Function/Function.h"
#include "PalvoSDK/Tool/Function/FunctionSelection.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "PalvoSDK/Tool/Function/FunctionWrapMode.h"
#include "PalvoSDK/Tool/Function/Keyframe.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "PalvoSDK/Tool/Function/NoiseFunctionParameters.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "PalvoSDK/Tool/Function/SyncSpeed.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/View.h"

namespace palvo
{
namespace
{

/** The module-wide pointer of a meta-class: its registered instance, null outside its library. */
template <class MetaClass>
zek::Class* toolModuleLibrariesPointerOf()
{
    // Asks again at every call instead of keeping the result, so a row can tell that the pointer
    // is set while the library is there and null after its removal.
    return MetaClass::getInstance();
}

/** What a row of a module's table says of one class. A row without a pointer is a generator, registered
    under that name at that place. "shader" stands for the class's embedded source and its origin. */
struct ToolModuleLibrariesRow
{
    // The class expression text expected from the class, or the generator's name. A class and its
    // generator may share a name, so the pointer is what tells their rows apart.
    const char* name;
    // A function and not the meta-class itself, so the table can be built at any time and the
    // pointer read when it matters. Null marks a generator.
    zek::Class* (*pointer)();
    // Written without spaces, since the check strips them from the actual text. It stays empty for
    // a generator, whose row is left before the base is looked at.
    const char* base = "";
    bool abstract = false;
    // Pairs of an attribute's name and its value as State text. A string value therefore carries
    // its own quotes, as in "\"Animations\"", while false or 50 stand bare.
    std::vector<std::pair<const char*, const char*>> attributes {};
    // Asks for the enumeration checks: an instance that is an Enumeration with value 0, and a
    // class without variables.
    bool enumeration = false;
    bool shader = false;
};

using ToolModuleLibrariesTable = std::vector<ToolModuleLibrariesRow>;

template <class MetaClass>
ToolModuleLibrariesRow toolModuleLibrariesClass (const char* name, const char* base, bool abstract = false,
                                                 std::vector<std::pair<const char*, const char*>> attributes = {})
{
    // The values follow the order of the row's fields. The two flags left out keep their default,
    // false.
    return { name, &toolModuleLibrariesPointerOf<MetaClass>, base, abstract, std::move (attributes) };
}

template <class MetaClass>
ToolModuleLibrariesRow toolModuleLibrariesEnumeration (const char* name)
{
    // An enumeration has the base "Enumeration", is not abstract and lists no attributes, so the
    // name is all a row has to give.
    return { name, &toolModuleLibrariesPointerOf<MetaClass>, "Enumeration", false, {}, true };
}

// Unlike in the plain helper, abstract has no default here, so each shader row states it.
template <class MetaClass>
ToolModuleLibrariesRow toolModuleLibrariesShaderClass (const char* name, const char* base, bool abstract,
                                                       std::vector<std::pair<const char*, const char*>> attributes = {})
{
    // The false before the last value fills the enumeration flag, which must be given to reach the
    // shader flag behind it.
    return { name, &toolModuleLibrariesPointerOf<MetaClass>, base, abstract, std::move (attributes), false, true };
}

ToolModuleLibrariesRow toolModuleLibrariesGenerator (const char* name)
{
    // The null pointer alone marks the row as a generator; the other fields keep their defaults
    // and are not read.
    return { name, nullptr };
}

// The rows stand in the order of registration, and the tests depend on it. A base class from this
// same table stands above the classes derived from it, for example CueTransportLookAhead, then
// DecoratorCueTransportLookAhead, then ShiftAndClampCueTransportLookAhead. A generator follows the
// class of its name. A new class needs its row at the place where it is registered, or both the
// order check and the removal check fail.
ToolModuleLibrariesTable toolModuleLibrariesAnimationTable()
{
    return
    {
        toolModuleLibrariesEnumeration<AnimationLaunchModeClass> ("AnimationLaunchMode"),
        toolModuleLibrariesEnumeration<ResetEventClass> ("ResetEvent"),
        toolModuleLibrariesEnumeration<AnimationStateClass> ("AnimationState"),
        toolModuleLibrariesClass<AnimationTransportClass> ("AnimationTransport", "Object", true, { { "animatable", "false" } }),
        toolModuleLibrariesClass<AnimationPlayParametersClass> ("AnimationPlayParameters", "Object"),
        toolModuleLibrariesClass<AnimationClass> ("Animation", "Element", true),
        toolModuleLibrariesClass<AnimationBankClass> ("AnimationBank", "Bank", false, { { "friendlyName", "\"Animations\"" } }),
        toolModuleLibrariesClass<CueTransportLookAheadClass> ("CueTransportLookAhead", "Object", true),
        toolModuleLibrariesClass<SimpleCueTransportLookAheadClass> ("SimpleCueTransportLookAhead", "CueTransportLookAhead"),
        toolModuleLibrariesClass<DecoratorCueTransportLookAheadClass> ("DecoratorCueTransportLookAhead", "CueTransportLookAhead"),
        toolModuleLibrariesClass<ShiftAndClampCueTransportLookAheadClass> ("ShiftAndClampCueTransportLookAhead", "DecoratorCueTransportLookAhead"),
        toolModuleLibrariesClass<MasterCueTransportLookAheadClass> ("MasterCueTransportLookAhead", "CueTransportLookAhead"),
        toolModuleLibrariesClass<CueTransportClass> ("CueTransport", "AnimationTransport", false, { { "friendlyName", "\"Cue Transport\"" } }),
        toolModuleLibrariesClass<CueTransportSeekMessageClass> ("CueTransportSeekMessage", "Message"),
        toolModuleLibrariesClass<CueTransportDynamicVariableClass> ("CueTransportDynamicVariable", "DynamicVariable(StandalonePlayableCueTransport)"),
        toolModuleLibrariesClass<SpeedFactorClass> ("SpeedFactor", "Real", false, { { "displayInRedIfDifferentFromDefaultValue", "true" } }),
        toolModuleLibrariesClass<CuePlayStateClass> ("CuePlayState", "Object"),
        toolModuleLibrariesClass<CuePlayParametersClass> ("CuePlayParameters", "AnimationPlayParameters"),
        toolModuleLibrariesClass<CueClass> ("Cue", "Animation", true, { { "mainValue", "\"transport\"" }, { "keepNameInFriendlyNames", "true" } }),
        toolModuleLibrariesClass<CompositeCueClass> ("CompositeCue", "Cue", true),
        toolModuleLibrariesEnumeration<CuePlayModeClass> ("CuePlayMode"),
        toolModuleLibrariesClass<FootagePositionClass> ("FootagePosition", "CuePlayParameters"),
        toolModuleLibrariesClass<OpacityEaseParametersClass> ("OpacityEaseParameters", "Object"),
        toolModuleLibrariesClass<FootageIntensityClass> ("FootageIntensity", "Object"),
        toolModuleLibrariesClass<FootageActivationClass> ("FootageActivation", "Object"),
        toolModuleLibrariesClass<FootageClass> ("Footage", "Object"),
        toolModuleLibrariesClass<ElementAutomationTargetClass> ("ElementAutomationTarget", "Object"),
        toolModuleLibrariesClass<FootageCueTransportLookAheadClass> ("FootageCueTransportLookAhead", "DecoratorCueTransportLookAhead"),
        toolModuleLibrariesClass<FootageCueClass> ("FootageCue", "Cue", false, { { "friendlyName", "\"Footage Cue\"" } }),
        toolModuleLibrariesClass<StandalonePlayerClass> ("StandalonePlayer", "Element", false,
                                                         { { "requiresAncestorOfClass", "\"OwnedPointer(StandalonePlayer)\"" },
                                                           { "mainValue", "\"targetTransport\"" }, { "canHavePresets", "false" } }),
        toolModuleLibrariesClass<StandalonePlayableCueTransportClass> ("StandalonePlayableCueTransport", "CueTransport", false,
                                                                       { { "friendlyName", "\"Transport\"" } }),
        toolModuleLibrariesClass<TimelinePositionClass> ("TimelinePosition", "Object", true),
        toolModuleLibrariesClass<MarkerTimelinePositionClass> ("MarkerTimelinePosition", "TimelinePosition"),
        toolModuleLibrariesClass<TimeTimelinePositionClass> ("TimeTimelinePosition", "TimelinePosition"),
        toolModuleLibrariesClass<TimelineActionClass> ("TimelineAction", "Object", true),
        toolModuleLibrariesClass<GotoTimelineActionClass> ("GotoTimelineAction", "TimelineAction"),
        toolModuleLibrariesEnumeration<LoopTerminationBehaviorClass> ("LoopTerminationBehavior"),
        toolModuleLibrariesClass<LoopTimelineActionClass> ("LoopTimelineAction", "TimelineAction"),
        toolModuleLibrariesEnumeration<EndActionClass> ("EndAction"),
        toolModuleLibrariesClass<EndTimelineActionClass> ("EndTimelineAction", "TimelineAction"),
        toolModuleLibrariesEnumeration<TransportActionClass> ("TransportAction"),
        toolModuleLibrariesClass<CueTimelineActionClass> ("CueTimelineAction", "TimelineAction"),
        toolModuleLibrariesClass<TriggerTimelineActionClass> ("TriggerTimelineAction", "TimelineAction"),
        toolModuleLibrariesEnumeration<ActivationActionClass> ("ActivationAction"),
        toolModuleLibrariesEnumeration<ContentActionClass> ("ContentAction"),
        toolModuleLibrariesClass<ContentTimelineActionClass> ("ContentTimelineAction", "TimelineAction"),
        toolModuleLibrariesClass<TimeMarkerClass> ("TimeMarker", "PositionedKey", false, { { "learnable", "false" }, { "canHavePresets", "false" } }),
        toolModuleLibrariesClass<TimeMarkerVectorClass> ("TimeMarkerVector", "OwnedVector(TimeMarker)"),
        toolModuleLibrariesClass<PositionTrackCueTransportLookAheadClass> ("PositionTrackCueTransportLookAhead", "DecoratorCueTransportLookAhead"),
        toolModuleLibrariesClass<ParameterTrackClass> ("ParameterTrack", "Element", true, { { "displayInElementTree", "false" } }),
        toolModuleLibrariesGenerator ("ParameterTrack"),
        toolModuleLibrariesClass<ElementTrackBlockClass> ("ElementTrackBlock", "PositionedKey", false, { { "canHavePresets", "false" } }),
        toolModuleLibrariesClass<ElementTrackCueTransportLookAheadClass> ("ElementTrackCueTransportLookAhead", "DecoratorCueTransportLookAhead"),
        toolModuleLibrariesClass<ElementTrackClass> ("ElementTrack", "Element", false, { { "displayInElementTree", "false" } }),
        toolModuleLibrariesClass<TimelineClockBindingClass> ("TimelineClockBinding", "Object"),
        toolModuleLibrariesClass<TimelineCueClass> ("TimelineCue", "Cue", false, { { "friendlyName", "\"Timeline\"" } }),
        toolModuleLibrariesClass<MainAnimationOwnedPointerClass> ("MainAnimationOwnedPointer", "OwnedPointer(Animation)", false,
                                                                  { { "displayInElementTree", "true" }, { "displayTypeSelector", "false" },
                                                                    { "displayAsParameterGroup", "false" } }),
    };
}

// Bases may be generated classes here, which makes the place of the generators matter:
// SampledRealFunction derives from ScalarFunction({input=PositiveInteger,output=Real}), so the
// ScalarFunction generator stands above it, just as the Function generator stands above
// ColorFunction.
ToolModuleLibrariesTable toolModuleLibrariesFunctionTable()
{
    return
    {
        toolModuleLibrariesShaderClass<FunctionShapeClass> ("FunctionShape", "Element", true, { { "defaultPglslImpl", "\"WaveformAudioFunctionShape\"" } }),
        toolModuleLibrariesShaderClass<EasingFunctionShapeClass> ("EasingFunctionShape", "FunctionShape", true, { { "increasingFunction", "true" } }),
        toolModuleLibrariesClass<ConvolutionParametersClass> ("ConvolutionParameters", "Object"),
        toolModuleLibrariesShaderClass<BufferFunctionShapeClass> ("BufferFunctionShape", "FunctionShape", true),
        toolModuleLibrariesShaderClass<FunctionClass> ("Function", "Element", true, { { "friendlyName", "\"Function\"" }, { "heightWhenUsedInParameterRow", "50" } }),
        toolModuleLibrariesClass<FunctionSelectionClass> ("FunctionSelection", "Selection(Function)"),
        toolModuleLibrariesGenerator ("Function"),
        toolModuleLibrariesEnumeration<FunctionWrapModeClass> ("FunctionWrapMode"),
        toolModuleLibrariesClass<ScalarFunctionClass> ("ScalarFunction", "Function", true),
        toolModuleLibrariesGenerator ("ScalarFunction"),
        toolModuleLibrariesShaderClass<BufferScalarFunctionClass> ("BufferScalarFunction", "Function", true),
        toolModuleLibrariesGenerator ("BufferScalarFunction"),
        toolModuleLibrariesClass<OwnedBufferScalarFunctionClass> ("OwnedBufferScalarFunction", "BufferScalarFunction", true, { { "friendlyName", "\"Custom\"" } }),
        toolModuleLibrariesGenerator ("OwnedBufferScalarFunction"),
        toolModuleLibrariesShaderClass<SampledRealFunctionClass> ("SampledRealFunction", "ScalarFunction({input=PositiveInteger,output=Real})", false),
        toolModuleLibrariesGenerator ("SampledRealFunction"),
        toolModuleLibrariesShaderClass<ColorFunctionClass> ("ColorFunction", "Function({input=Percentage,output=ColorWithAlpha})", true,
                                                            { { "friendlyName", "\"Color Gradient\"" } }),
        toolModuleLibrariesShaderClass<BufferisableFunctionClass> ("BufferisableFunction", "Function", true),
        toolModuleLibrariesGenerator ("BufferisableFunction"),
        toolModuleLibrariesClass<KeyframeInterpolatorClass> ("KeyframeInterpolator", "Object", true),
        toolModuleLibrariesClass<StepKeyframeInterpolatorClass> ("StepKeyframeInterpolator", "KeyframeInterpolator"),
        toolModuleLibrariesClass<NumberKeyframeInterpolatorClass> ("NumberKeyframeInterpolator", "KeyframeInterpolator", true),
        toolModuleLibrariesClass<LinearKeyframeInterpolatorClass> ("LinearKeyframeInterpolator", "NumberKeyframeInterpolator"),
        toolModuleLibrariesClass<SmoothKeyframeInterpolatorClass> ("SmoothKeyframeInterpolator", "NumberKeyframeInterpolator"),
        toolModuleLibrariesClass<BezierKeyframeInterpolatorClass> ("BezierKeyframeInterpolator", "NumberKeyframeInterpolator", true),
        toolModuleLibrariesGenerator ("BezierKeyframeInterpolator"),
        toolModuleLibrariesClass<EaseKeyframeInterpolatorClass> ("EaseKeyframeInterpolator", "NumberKeyframeInterpolator"),
        toolModuleLibrariesShaderClass<NoiseFunctionParametersClass> ("NoiseFunctionParameters", "Element", false),
        toolModuleLibrariesClass<PositionedKeyClass> ("PositionedKey", "Element", true, { { "displayInElementTree", "false" } }),
        toolModuleLibrariesClass<PositionedKeySelectionClass> ("PositionedKeySelection", "Selection(PositionedKey)"),
        toolModuleLibrariesClass<KeyframeClass> ("Keyframe", "PositionedKey", true, { { "canHavePresets", "false" } }),
        toolModuleLibrariesGenerator ("Keyframe"),
        toolModuleLibrariesClass<KeyframeFunctionClass> ("KeyframeFunction", "BufferisableFunction", true, { { "friendlyName", "\"Keyframes\"" } }),
        toolModuleLibrariesGenerator ("KeyframeFunction"),
        toolModuleLibrariesEnumeration<SyncSpeedClass> ("SyncSpeed"),
    };
}

/** The names of a table's rows, generators marked as such, in the table's order. */
juce::StringArray toolModuleLibrariesEntries (const ToolModuleLibrariesTable& table)
{
    // The entries use the same form as the removal recorder's log, so that the two can be compared
    // as text. The rows of ParameterTrack, for example, give "ParameterTrack" and then "generator
    // ParameterTrack".
    juce::StringArray entries;

    for (auto& row : table)
        entries.add (row.pointer != nullptr ? juce::String (row.name) : "generator " + juce::String (row.name));

    return entries;
}

// Gives the expected order of removal from the order of registration. In the reversed list a
// generator comes before the class of its name.
juce::StringArray toolModuleLibrariesReversed (const juce::StringArray& entries)
{
    juce::StringArray reversed;

    // The index is lowered inside the condition: with three entries the body sees 2, 1, 0, and
    // with none it is not entered.
    for (int i = entries.size(); --i >= 0;)
        reversed.add (entries[i]);

    return reversed;
}

/** The attributes that a class has of its own: those its base class lacks or holds with another State. */
juce::StringArray toolModuleLibrariesOwnAttributes (zek::Class& cls)
{
    // The class's attribute list also contains inherited ones, so each entry is looked up in the
    // base class to sort those out.
    juce::StringArray names;
    auto* base = cls.getBaseClass();

    for (int i = 0; i < cls.getNumAttributes(); ++i)
    {
        const auto& name = cls.getAttributeNameAt (i);

        // A class without a base owns all its attributes. Otherwise an inherited attribute is
        // known by the base giving the same State for the name, so an attribute set again in the
        // class counts as its own.
        if (base == nullptr || base->getAttribute (name) != cls.getAttributeAt (i))
            names.add (name);
    }

    // Sorted with case taken into account, as the expected names are, so the order of declaration
    // does not matter in the comparison.
    names.sort (false);
    return names;
}

/**
    Watches the classes of the two libraries as they go: writes each class's name into the log as its
    meta-class is deleted, preceded by every watched generator that left the registry since the previous
    class went ("generator " + name). Notes a class that was still registered, or whose module-wide
    pointer was still set, when its meta-class went.
*/
class ToolModuleLibrariesRemovalRecorder : public zek::View
{
public:
    // Call this while the libraries are still loaded. The recorder keeps pointers to the table's
    // rows, so the table must outlive the recording and must not change.
    void watch (const ToolModuleLibrariesTable& table)
    {
        for (auto& row : table)
        {
            if (row.pointer == nullptr)
            {
                // A generator is not attached to. Its name is kept, and objectDeleted looks
                // whether the registry still knows it.
                generators.add (row.name);
                continue;
            }

            auto* cls = zek::findClass (row.name);

            // An unregistered class is passed over without a failure here; it then lacks its line
            // in the log, which the comparison with the table shows.
            if (cls == nullptr)
                continue;

            // The row is kept under the class's address, which is what objectDeleted has to find
            // it again.
            rows[cls] = &row;
            // Makes this recorder a view of the class, so that it is told when the meta-class is
            // deleted.
            attach (*cls);
        }
    }

    void objectDeleted (zek::Object& object) override
    {
        // The object is on its way out, so just its address is used, and what is known of the
        // class comes from the row.
        auto found = rows.find (&object);

        if (found == rows.end())
            return;

        auto* registry = zek::ClassRegistry::getInstance();

        // Generators that went since the last class are written first, so each lands before the
        // class deleted after it. When the class ParameterTrack goes, its generator is already
        // missing, and the log reads "generator ParameterTrack", "ParameterTrack". Two that went
        // between the same two classes would be logged in watching order, and one that went after
        // the last class not at all. Neither happens with these tables: a class stands between any
        // two generators, and a class begins each table.
        for (int i = 0; i < generators.size(); ++i)
        {
            if (registry->findGenerator (generators[i]) == nullptr)
            {
                log.add ("generator " + generators[i]);
                // The step back makes up for the entries that move down. Removing index 2 leaves i
                // at 1, and the loop's increment returns to 2, where the next name now is.
                // Removing the name also keeps it from being logged twice.
                generators.remove (i--);
            }
        }

        const auto& row = *found->second;
        log.add (row.name);

        // The name must have left the registry before the meta-class is deleted, or a lookup could
        // return a class that is half gone.
        if (zek::findClass (row.name) != nullptr)
            stillRegistered.add (row.name);

        // The same rule holds for the module-wide pointer: it must be null by the time of the
        // deletion.
        if (row.pointer() != nullptr)
            pointerStillSet.add (row.name);
    }

    // The log is in order of deletion. The other two lists collect offending names and stay empty
    // in a correct removal.
    juce::StringArray log, stillRegistered, pointerStillSet;

private:
    // Neither the classes nor the rows are owned: the keys are addresses of watched classes, the
    // values point into the caller's tables.
    std::map<zek::Object*, const ToolModuleLibrariesRow*> rows;
    // The names of the generators that were still registered when last looked at.
    juce::StringArray generators;
};

class PalvoSDKToolModuleLibrariesTest : public test::SdkObjectModelTest
{
protected:
    static zek::Library* findModuleLibrary (const char* name)
    {
        // The name is put behind the tool library's path, so "Function" gives
        // "PalvoSDK/Tool/Function".
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath (juce::String ("PalvoSDK/Tool/") + name);
    }

    /** Checks one library against its table: the classes in the table's order, the generators in
        theirs, and every row's meta-class. */
    static void expectLibraryFollowsTable (const char* libraryName, const ToolModuleLibrariesTable& table)
    {
        SCOPED_TRACE (libraryName);
        auto* library = findModuleLibrary (libraryName);
        // A failed ASSERT leaves this helper but not the test that called it, so the other library
        // is still checked.
        ASSERT_NE (library, nullptr);
        EXPECT_EQ (library->getLibraryName(), libraryName);
        EXPECT_EQ (library->getNumSubLibraries(), 0);

        // The library keeps classes and generators in two lists, so the table is split in the same
        // way. How the two are interleaved does not show here; the removal test checks it.
        juce::StringArray classes, generators, expectedClasses, expectedGenerators;

        for (int i = 0; i < library->getNumClasses(); ++i)
            classes.add (library->getClassAt (i)->getClassExpressionText());

        for (int i = 0; i < library->getNumGenerators(); ++i)
            generators.add (library->getGeneratorAt (i)->getName());

        for (auto& row : table)
            (row.pointer != nullptr ? expectedClasses : expectedGenerators).add (row.name);

        // Joined into one text, the lists show a missing, extra or misplaced name in a single
        // failure message.
        EXPECT_EQ (classes.joinIntoString (" "), expectedClasses.joinIntoString (" "));
        EXPECT_EQ (generators.joinIntoString (" "), expectedGenerators.joinIntoString (" "));

        auto& context = zek::getCurrentExecutionContext();

        for (auto& row : table)
        {
            SCOPED_TRACE (row.name);

            if (row.pointer == nullptr)
            {
                // A generator has no meta-class to look at, so its row is done once the registry
                // finds it under its name.
                EXPECT_NE (zek::ClassRegistry::getInstance()->findGenerator (row.name), nullptr);
                continue;
            }

            auto* cls = zek::findClass (row.name);
            ASSERT_NE (cls, nullptr);
            // The lookup by name and the module-wide pointer must lead to one and the same class
            // object.
            EXPECT_EQ (cls, row.pointer());
            EXPECT_EQ (cls->getLibrary(), library);
            EXPECT_EQ (cls->isAbstract(), row.abstract);
            // The comparisons bind more tightly than the conditional, so Animation and
            // ElementTrackBlock must have version 1 and the other classes version 0. A class whose
            // version is raised must be added here.
            EXPECT_EQ (cls->getVersion(), juce::String (row.name) == "Animation" || juce::String (row.name) == "ElementTrackBlock" ? 1 : 0);
            ASSERT_NE (cls->getBaseClass(), nullptr);
            // The actual expression may contain spaces, which the table leaves out, so they are
            // removed before the comparison. The base class is checked for null first because it
            // is dereferenced here.
            EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), juce::String (row.base));

            // Exactly the listed attributes are the class's own, each with its State.
            juce::StringArray expectedAttributes;

            for (auto& [name, text] : row.attributes)
            {
                expectedAttributes.add (name);
                // The text is parsed so that values are compared as States and not by the way they
                // are written.
                const auto expected = zek::State::readFromText (context, text, "expected");
                const auto actual = cls->getAttribute (name);
                // Reported without an ASSERT, so that one missing attribute does not hide the
                // checks of the remaining rows.
                if (expected == nullptr || actual == nullptr)
                    ADD_FAILURE() << name << " is missing";
                else
                    EXPECT_TRUE (actual->equals (*expected)) << name << ": " << actual->toText();
            }

            if (row.shader)
            {
                // A shader class has these two attributes beside those in its row. They must be
                // added before the comparison of names, or they would count as surplus.
                expectedAttributes.addArray ({ "shaderSourceCode", "shaderSourceCodeOrigin" });
                // The origin is the folder of the function library followed by the class name, for
                // example "Libraries/PalvoSDK/Tool/Function/FunctionShape". A shader row in the
                // animation table would thus fail, and there is none.
                EXPECT_EQ (cls->getStringAttribute ("shaderSourceCodeOrigin", {}), "Libraries/PalvoSDK/Tool/Function/" + juce::String (row.name));
                EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).isNotEmpty());
            }

            expectedAttributes.sort (false);
            // Comparing the whole lists finds a missing attribute as well as one that the table
            // does not mention.
            EXPECT_EQ (toolModuleLibrariesOwnAttributes (*cls).joinIntoString (" "), expectedAttributes.joinIntoString (" "));

            // Creation by name: nothing for an abstract class, a value 0 for an enumeration.
            std::unique_ptr<zek::Object> object (cls->createObject());
            // Works in both directions: an abstract class must give null, and any other class must
            // give an object.
            EXPECT_EQ (object == nullptr, row.abstract);

            if (row.enumeration)
            {
                // The cast gives null for a missing object as well as for one of another type, so
                // the ASSERT below covers both.
                auto* value = dynamic_cast<zek::Enumeration*> (object.get());
                ASSERT_NE (value, nullptr);
                EXPECT_EQ (value->getClass(), cls);
                EXPECT_EQ (value->getValue(), 0);
                EXPECT_EQ (cls->getNumVariables(), 0);
            }
            else if (object != nullptr)
            {
                // An abstract class gave no object and skips this branch; for the others the new
                // object must report the class that made it.
                EXPECT_EQ (object->getClass(), cls);

                // Inherited variables first, then the own ones in declaration order; an index past
                // them gives nothing rather than an object a caller would take for a variable.
                for (int i = 0; i < cls->getNumVariables(); ++i)
                    EXPECT_EQ (cls->getVariable (*object, i), object->findVariable (cls->getVariableDeclarationAt (i)->getName()))
                        << cls->getVariableDeclarationAt (i)->getName();

                // The last valid index is one below the count, so the count itself is the first
                // index past the end.
                EXPECT_EQ (cls->getVariable (*object, cls->getNumVariables()), nullptr);
                // An index below zero must give null as well, and not reach in front of the first
                // variable.
                EXPECT_EQ (cls->getVariable (*object, -1), nullptr);
            }
        }
    }
};

//==============================================================================
TEST_F (PalvoSDKToolModuleLibrariesTest, EachLibraryRegistersItsTableInOrder)
{
    auto* tool = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Tool");
    ASSERT_NE (tool, nullptr);
    // An ASSERT, because the two sub-libraries are then fetched by index.
    ASSERT_EQ (tool->getNumSubLibraries(), 2);
    // The order has a reason: classes of the animation library, such as TimeMarker and
    // ElementTrackBlock, derive from PositionedKey, which the function library registers. So
    // "Function" has to come first.
    EXPECT_EQ (tool->getSubLibrary (0)->getLibraryName(), "Function");
    EXPECT_EQ (tool->getSubLibrary (1)->getLibraryName(), "Animation");

    expectLibraryFollowsTable ("Function", toolModuleLibrariesFunctionTable());
    expectLibraryFollowsTable ("Animation", toolModuleLibrariesAnimationTable());
}

TEST_F (PalvoSDKToolModuleLibrariesTest, NamesFindTheirClassesAndAbstractOnesCreateNothing)
{
    // SyncSpeed and MainAnimationOwnedPointer are the last rows of their tables, so finding them
    // shows that both registrations ran to their end.
    for (auto* name : { "MainAnimationOwnedPointer", "TimelineCue", "SyncSpeed" })
        EXPECT_NE (zek::findClass (name), nullptr) << name;

    for (auto* name : { "Animation", "Cue", "KeyframeFunction" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        // An abstract class can be found by its name, but creating by that name gives null.
        EXPECT_EQ (create (name), nullptr) << name;
    }

    auto bank = create ("AnimationBank");
    ASSERT_NE (bank, nullptr);
    // Ties the class registered under the name to the static class of the C++ type.
    EXPECT_EQ (bank->getClass(), AnimationBank::getStaticClass());
    // The friendly name comes from the class attribute and replaces the name AnimationBank in what
    // is shown.
    EXPECT_EQ (bank->getClassFriendlyName(), "Animations");

    // The timeline's transport is a minute long, and its time base editable there only.
    auto timeline = create ("TimelineCue");
    auto* timelineCue = dynamic_cast<TimelineCue*> (timeline.get());
    ASSERT_NE (timelineCue, nullptr);
    // A new timeline cue must come with this length already set on its transport, without any
    // state being read.
    EXPECT_DOUBLE_EQ (timelineCue->transport.length.getValue(), 60.0);
    EXPECT_TRUE (timelineCue->transport.timeBase.isEditable());
    auto footage = create ("FootageCue");
    ASSERT_NE (dynamic_cast<FootageCue*> (footage.get()), nullptr);
    // The footage cue's transport also has a time base, but it is not editable, which shows that
    // the timeline cue is the one to open it.
    EXPECT_FALSE (dynamic_cast<FootageCue*> (footage.get())->transport.timeBase.isEditable());
}

TEST_F (PalvoSDKToolModuleLibrariesTest, GeneratorsMakeTheParameterisedClassesOfTheirModule)
{
    // A class expression with its parameters, and the plain name that serves both as the
    // generator's name and as the name of the base class to expect.
    struct Case { const char* expression; const char* generator; };
    // Most generators take an input and an output type. SampledRealFunction and
    // BezierKeyframeInterpolator are given a single type in the brackets instead.
    const Case cases[] =
    {
        { "ParameterTrack({input=Seconds,output=Real})", "ParameterTrack" },
        { "Function({input=Percentage,output=Real})", "Function" },
        { "ScalarFunction({input=Seconds,output=Real})", "ScalarFunction" },
        { "BufferScalarFunction({input=Seconds,output=Real})", "BufferScalarFunction" },
        { "OwnedBufferScalarFunction({input=Seconds,output=Real})", "OwnedBufferScalarFunction" },
        { "SampledRealFunction(Percentage)", "SampledRealFunction" },
        { "BufferisableFunction({input=Seconds,output=Real})", "BufferisableFunction" },
        { "BezierKeyframeInterpolator(Real)", "BezierKeyframeInterpolator" },
        { "Keyframe({input=Seconds,output=Real})", "Keyframe" },
        { "KeyframeFunction({input=Seconds,output=Real})", "KeyframeFunction" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        // Looking up the expression is enough to get the class; no separate call to the generator
        // is needed.
        auto* generated = zek::findClass (c.expression);
        ASSERT_NE (generated, nullptr);
        // The generated class must derive from the plain class of the same name, so code that
        // knows just "Keyframe" can handle "Keyframe({input=Seconds,output=Real})" too.
        EXPECT_TRUE (generated->inheritsFrom (zek::findClass (c.generator)));
        // Rules out a lookup that drops the parameters and hands back the plain class.
        EXPECT_NE (generated, zek::findClass (c.generator));
    }
}

// Removes the whole SDK library and compares the order in which classes and generators go with the
// reversed tables. This matters because a derived class must go before its base, and a generated
// class before what it was made from.
TEST_F (PalvoSDKToolModuleLibrariesTest, TheLibrariesGoInReverseEachGeneratorAtItsPlace)
{
    // Both tables are declared before the recorder and live longer than it, since the recorder
    // points into their rows.
    const auto animation = toolModuleLibrariesAnimationTable();
    const auto function = toolModuleLibrariesFunctionTable();

    // Classes generated under the libraries' generators go with them too.
    ASSERT_NE (zek::findClass ("ParameterTrack({input=Seconds,output=Real})"), nullptr);
    // Each lookup leaves a generated class in the registry, one for each library, so the removal
    // also has to deal with classes that no table lists.
    ASSERT_NE (zek::findClass ("KeyframeFunction({input=Seconds,output=Real})"), nullptr);

    // The watching starts after the generated classes exist and before anything is removed. They
    // are not watched themselves, so they do not appear in the log.
    ToolModuleLibrariesRemovalRecorder recorder;
    recorder.watch (animation);
    recorder.watch (function);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Default objects are reset while the classes are still there, as they are instances of them
    // and must not outlive their class.
    topLevel->resetDefaultObjects();
    // Takes away the library at the top, and its sub-libraries go with it. After this line the
    // test can use names and the registry, but no class of the SDK.
    topLevel->removeLibrary ("PalvoSDK");

    // The animation library goes first, as the later sub-library of the tool library.
    juce::StringArray expected = toolModuleLibrariesReversed (toolModuleLibrariesEntries (animation));
    // The joined list starts with MainAnimationOwnedPointer and TimelineCue. Where the function
    // library takes over it reads SyncSpeed, "generator KeyframeFunction", KeyframeFunction, and
    // its last entry is FunctionShape, the first class registered.
    expected.addArray (toolModuleLibrariesReversed (toolModuleLibrariesEntries (function)));
    // One entry to a line, so that a failure can be read as a difference between the two orders.
    EXPECT_EQ (recorder.log.joinIntoString ("\n"), expected.joinIntoString ("\n"));
    // Empty lists mean that each watched class had lost its registered name and its module-wide
    // pointer before it was deleted. The offending names are printed otherwise.
    EXPECT_TRUE (recorder.stillRegistered.isEmpty()) << recorder.stillRegistered.joinIntoString (" ");
    EXPECT_TRUE (recorder.pointerStillSet.isEmpty()) << recorder.pointerStillSet.joinIntoString (" ");

    for (auto* table : { &animation, &function })
    {
        // The recorder looked during the removal; this pass looks at the final state, and it also
        // covers a class that the recorder never got to watch.
        for (auto& row : *table)
        {
            // Asked for generator rows too, since a plain class of the same name was registered
            // and must be gone as well.
            EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;

            if (row.pointer != nullptr)
                EXPECT_EQ (row.pointer(), nullptr) << row.name;
            else
                EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator (row.name), nullptr) << row.name;
        }
    }

    // These lookups would make the classes anew if their generators were left, so null shows that
    // both the generated class and the way to generate it are gone.
    EXPECT_EQ (zek::findClass ("ParameterTrack({input=Seconds,output=Real})"), nullptr);
    EXPECT_EQ (zek::findClass ("KeyframeFunction({input=Seconds,output=Real})"), nullptr);
}

} // namespace
} // namespace palvo
