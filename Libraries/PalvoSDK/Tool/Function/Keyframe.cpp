/*
 * Implements a key that pairs a position with a value and carries an input and an output
 * interpolator. Setting the class comes first: it fixes the input and output classes and creates
 * the position and key objects that the other methods read. Loading rewrites older string-named
 * interpolators into object States before the base class reads them. While the link switch is on,
 * a change to one interpolator is copied to the other. A keyframe can also be split into keyframes
 * for single components of its key, and it finds its function and target by looking outward from
 * its parents.
 */
#include "PalvoSDK/Tool/Function/Keyframe.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

namespace
{
    /** Makes a freshly constructed object counted at 0, as objects made by their class are. */
    template <class T>
    T* makeCounted (T* object)
    {
        if (object != nullptr && object->isVariable())
        {
            // Taking a reference and giving it back with false leaves the object alive at a count
            // of 0, ready for an owner to take.
            object->addReference();
            object->releaseReference (false);
        }

        return object;
    }

    /** Destroys an object counted at 0 that nobody took. */
    void discardUnowned (zek::Object* object)
    {
        if (object != nullptr)
        {
            // The count is already 0, so it has to rise to 1 before a release can bring it back to
            // 0 and destroy the object.
            object->addReference();
            object->releaseReference();
        }
    }

    /** A new interpolator of cls (counted at 0), null when cls makes none or no interpolator. */
    KeyframeInterpolator* createInterpolator (zek::Class* cls)
    {
        auto* made = cls != nullptr ? cls->createObject (nullptr) : nullptr;

        if (auto* interpolator = dynamic_cast<KeyframeInterpolator*> (made))
            return interpolator;

        // Reached with null as well as with an object of the wrong class; discardUnowned ignores
        // null.
        discardUnowned (made);
        return nullptr;
    }

    /** Gives destination a copy of source: emptied for an empty source, a new object when it holds
        none or one of another class, then the source's values copied in. */
    void copyInterpolator (const zek::OwnedPointer<KeyframeInterpolator>& source, zek::OwnedPointer<KeyframeInterpolator>& destination)
    {
        auto* from = source.get();

        if (from == nullptr)
        {
            destination.set (nullptr, true);
            return;
        }

        auto* fromClass = from->getClass();

        // A destination object of the same class is kept and only its values are overwritten, so
        // pointers to it stay valid.
        if (destination.get() == nullptr || destination.get()->getClass() != fromClass)
            if (auto* made = createInterpolator (fromClass))
                destination.set (made, true);

        if (auto* to = destination.get())
            from->copyTo (*to);
    }

    /** The older interpolator names and the State of the interpolator each stands for. */
    zek::StatePtr makeLegacyInterpolatorState (const juce::String& kind, const zek::State* data, zek::Class* outputClass)
    {
        zek::Class* cls = nullptr;

        if (kind == "Linear")
            cls = LinearKeyframeInterpolator::getStaticClass();
        else if (kind == "Smooth")
            cls = SmoothKeyframeInterpolator::getStaticClass();
        else if (kind == "Bezier")
            cls = BezierKeyframeInterpolatorClassGenerator::getClassFor (outputClass);

        // Any unknown name ends up here, and so does "Bezier" when no class is found for the
        // output class: both become a step interpolator.
        if (cls == nullptr)
            cls = StepKeyframeInterpolator::getStaticClass();

        auto content = zek::makeState();

        if (cls != nullptr)
            content->setClass (*cls);

        if (kind == "Bezier" && data != nullptr)
        {
            // The old data must be a State that owns a variables State; anything else leaves the
            // new interpolator without stored values. For example, {time = 0.3, value = 0.1}
            // becomes timeProportion = 0.3 and deltaValue = 0.1.
            if (const auto* stored = data->getOwnedStatePointer(); stored != nullptr && stored->getType() == zek::State::Type::variables)
            {
                if (auto time = stored->findVariableValue ("time"))
                    content->addVariable ("timeProportion", time);

                // The Bezier interpolator declares no such variable: the importer reports it and the
                // slope keeps its default.
                if (auto value = stored->findVariableValue ("value"))
                    content->addVariable ("deltaValue", value);
            }
        }

        // The variable being replaced is an owned pointer, so the interpolator's State is wrapped
        // in one that owns it.
        auto pointer = zek::makeState();
        pointer->setOwnedState (content);
        return pointer;
    }

    /** The State with older string-named interpolators turned into interpolator States; null when it
        holds none. */
    zek::StatePtr convertLegacyInterpolators (const zek::StatePtr& state, zek::Class* outputClass)
    {
        // Null tells load to read the importer's State as it stands.
        if (state == nullptr || state->getType() != zek::State::Type::variables)
            return {};

        static const char* const pairs[][2] = { { "inputInterpolator", "inputInterpolationData" },
                                                { "outputInterpolator", "outputInterpolationData" } };
        zek::StatePtr converted;

        for (auto& pair : pairs)
        {
            // After the first conversion the second pair is looked up in the copy, so both
            // replacements end up in the same State.
            const auto& source = converted != nullptr ? converted : state;
            const auto index = source->indexOfVariable (pair[0]);

            if (index < 0)
                continue;

            const auto* value = source->getVariableValuePointer (index);

            if (value == nullptr || value->getType() != zek::State::Type::string)
                continue;

            // The copy is made only once an old name is found, and it keeps the importer's own
            // State unmodified.
            if (converted == nullptr)
            {
                converted = zek::makeState();
                state->copyTo (*converted);
            }

            // Name and data are fetched before the removal below, because value points into
            // source, which for the second pair can be the very State that loses its variables.
            const auto kind = value->getString();
            const auto data = converted->findVariableValue (pair[1]);
            auto replacement = makeLegacyInterpolatorState (kind, data.get(), outputClass);

            // Going backwards keeps the indices still to be visited valid after a removal. The
            // data variable goes too, since its content is now part of the replacement.
            for (auto i = converted->getNumVariables(); --i >= 0;)
                if (converted->getVariableName (i) == pair[0] || converted->getVariableName (i) == pair[1])
                    converted->removeVariable (i);

            converted->addVariable (pair[0], replacement);
        }

        return converted;
    }

    bool interpolatorsEqual (const KeyframeInterpolator* a, const KeyframeInterpolator* b)
    {
        return zek::objectsEqual (a, b);
    }
}

//==============================================================================
Keyframe::Keyframe()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &priority, &linkInterpolators, &inputInterpolator, &outputInterpolator })
        variable->setParent (this);

    // The class generator declares the same attribute for both variables; setting the flag here
    // covers a keyframe built directly with new.
    inputInterpolator.setFlag (zek::Object::propagateChildrenChanges);
    outputInterpolator.setFlag (zek::Object::propagateChildrenChanges);
}

Keyframe::Keyframe (zek::Class* input, zek::Class* output, zek::Class* cls)
    : Keyframe()
{
    if (cls != nullptr)
    {
        // setClass fills inputClass and outputClass from the attributes of cls, so the caller's
        // classes are assigned afterwards and win.
        setClass (cls);
        inputClass = input;
        outputClass = output;
    }
    else
    {
        // When no class is found, setClass receives null and creates neither position nor key;
        // callers have to check for that, as createComponentKeyframe does.
        setClass (findKeyframeClass (input, output));
    }
}

Keyframe::~Keyframe() = default;

zek::Class* Keyframe::findKeyframeClass (zek::Class* input, zek::Class* output)
{
    if (input == nullptr || output == nullptr)
        return nullptr;

    // For classes written "PositiveInteger" and "Boolean", the class looked up is
    // "Keyframe({input=PositiveInteger,output=Boolean})".
    return zek::findClass ("Keyframe({input=" + input->getClassExpressionText() + ",output=" + output->getClassExpressionText() + "})");
}

bool Keyframe::isInterpolableClass (zek::Class* cls)
{
    if (cls == nullptr)
        return false;

    // A class can be interpolated when its default object has at least one component.
    if (auto* defaults = cls->getDefaultObject(); defaults != nullptr && defaults->getNumComponents() > 0)
        return true;

    auto* vectorClass = zek::ObjectOwnedVectorClass::getInstance();

    if (vectorClass == nullptr || ! cls->inheritsFrom (vectorClass))
        return false;

    // A vector class whose own default object has no components is judged by the default object of
    // its element class instead.
    auto* elementClass = cls->getClassAttribute ("target", nullptr);
    auto* elementDefaults = elementClass != nullptr ? elementClass->getDefaultObject() : nullptr;
    return elementDefaults != nullptr && elementDefaults->getNumComponents() > 0;
}

void Keyframe::setDefaultInterpolators()
{
    zek::Class* cls;

    // A null outputClass takes this branch, because isInterpolableClass refuses null, so the
    // inheritsFrom call below always has a class to work on.
    if (! isInterpolableClass (outputClass))
        cls = StepKeyframeInterpolator::getStaticClass();
    else if (auto* vectorClass = zek::ObjectOwnedVectorClass::getInstance(); vectorClass != nullptr && outputClass->inheritsFrom (vectorClass))
        cls = SmoothKeyframeInterpolator::getStaticClass();
    else
        cls = LinearKeyframeInterpolator::getStaticClass();

    // Each pointer owns its interpolator, so two objects are made rather than one shared by both
    // sides.
    inputInterpolator.set (createInterpolator (cls), true);
    outputInterpolator.set (createInterpolator (cls), true);
}

Keyframe* Keyframe::createComponentKeyframe (int index) const
{
    auto* component = key.get() != nullptr ? key.get()->getComponent (index) : nullptr;
    auto* componentClass = component != nullptr ? component->getClass() : nullptr;

    if (componentClass == nullptr || index < 0 || index >= key.get()->getNumComponents())
        return nullptr;

    // The result is handed out counted at 0: the caller has to take it into an owner or discard
    // it.
    auto* made = makeCounted (new Keyframe (inputClass, componentClass));

    // Position or key is missing when no keyframe class exists for this component's class; the
    // half-built keyframe is then destroyed.
    if (made->getPositionObject() == nullptr || made->getKey() == nullptr)
    {
        discardUnowned (made);
        return nullptr;
    }

    if (auto* from = position.get())
        from->copyTo (*made->getPositionObject());

    made->priority.setValue (priority.getValue());
    made->linkInterpolators.setValue (linkInterpolators.getValue());
    // The key may be of the output's "interpolationKey" class rather than the component's own
    // class, so the value is converted instead of copied.
    component->convertTo (*made->getKey());

    if (auto* interpolator = inputInterpolator.get())
        made->inputInterpolator.set (interpolator->getComponentInterpolator (index, componentClass), true);

    if (auto* interpolator = outputInterpolator.get())
        made->outputInterpolator.set (interpolator->getComponentInterpolator (index, componentClass), true);

    return made;
}

KeyframeFunction* Keyframe::findKeyframeFunction() const
{
    if (auto* function = dynamic_cast<KeyframeFunction*> (getParent()))
        return function;

    for (auto* above = getParent(); above != nullptr; above = above->getParent())
    {
        // The climb stops at a class object flagged as a default instance, so a keyframe inside a
        // class's defaults is not attributed to a function further up.
        if (above->hasFlag (zek::Object::defaultInstance) && dynamic_cast<zek::Class*> (above) != nullptr)
            return nullptr;

        if (auto* function = dynamic_cast<KeyframeFunction*> (above))
            return function;
    }

    return nullptr;
}

zek::Object* Keyframe::findParameterTrack() const
{
    // The track is found through a hook, with null as the fallback answer; getTarget then returns
    // null as well.
    return positionedKeyTrackHooks::findParameterTrack.callOr (nullptr, const_cast<Keyframe&> (*this));
}

//==============================================================================
void Keyframe::setClass (zek::Class* newClass)
{
    if (newClass != nullptr)
    {
        // Position and key are created only while empty, together with inputClass and outputClass.
        // A later class change therefore keeps the existing objects and the classes recorded with
        // them.
        if (position.isEmpty())
        {
            if (auto* input = newClass->getClassAttribute ("input", nullptr))
            {
                inputClass = input;
                position.createIfEmpty (input, this);
            }
        }

        if (key.isEmpty())
        {
            if (auto* output = newClass->getClassAttribute ("output", nullptr))
            {
                outputClass = output;
                // The key's class is the one declared for the variable "key"; failing that, the
                // output's "interpolationKey" attribute, and without that the output class itself.
                auto* declaration = newClass->getVariableDeclaration ("key");
                auto* keyClass = declaration != nullptr ? declaration->getDeclaredClass() : nullptr;

                if (keyClass == nullptr)
                    keyClass = output->getClassAttribute ("interpolationKey", output);

                key.createIfEmpty (keyClass, this);

                if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (key.get()))
                    vector->setFlag (zek::Object::propagateChildrenChanges);
            }
        }
    }

    // The base class is told last, when position and key have been created.
    PositionedKey::setClass (newClass);
}

juce::String Keyframe::toString() const
{
    return "Position: " + position.toString() + "\nKey: " + key.toString();
}

juce::String Keyframe::getName() const
{
    juce::String name;

    if (auto* target = const_cast<Keyframe&> (*this).getTarget())
        name = target->getName();

    if (name.isEmpty())
        name = "Keyframe";

    return name + "@" + position.toString();
}

bool Keyframe::load (zek::ObjectImporter& importer)
{
    bool result;

    if (auto converted = convertLegacyInterpolators (importer.getCurrentState(), outputClass))
    {
        // The converted State is current only during the base load. The push needs its matching
        // pop, so the result is held until after it.
        importer.pushState (converted);
        result = PositionedKey::load (importer);
        importer.popState();
    }
    else
    {
        result = PositionedKey::load (importer);
    }

    // Two stored interpolators that differ contradict the link. Turning the link off keeps both,
    // where leaving it on would let the next change copy one over the other.
    if (linkInterpolators.getValue() && ! interpolatorsEqual (inputInterpolator.get(), outputInterpolator.get()))
        linkInterpolators.setValue (false);

    return result;
}

bool Keyframe::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The name "interpolator" is a shorthand that fills both sides from a single State; the string
    // "default" picks them by output class.
    if (name != "interpolator")
        return PositionedKey::loadVariable (importer, name);

    if (const auto state = importer.getCurrentState(); state != nullptr && state->getType() == zek::State::Type::string
                                                        && state->getString() == "default")
    {
        setDefaultInterpolators();
        return true;
    }

    // Both imports run before the results are combined, so a failure on the input side does not
    // skip the output side.
    const auto input = importer.importObject (inputInterpolator);
    const auto output = importer.importObject (outputInterpolator);
    return input && output;
}

void Keyframe::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    const bool interpolatorOrLink = &variable == &inputInterpolator || &variable == &outputInterpolator || &variable == &linkInterpolators;

    if (interpolatorOrLink && linkInterpolators.getValue() && ! isInSilentUpdate() && ! changedObject.isInSilentUpdate())
    {
        // The copies below change the other interpolator; under the loading flag they do not start
        // this rule again.
        setFlag (zek::Object::loading, true);

        // The side that changed is the source. Switching the link on also takes the second branch,
        // so the input interpolator then overwrites the output one.
        if (&variable == &outputInterpolator)
            copyInterpolator (outputInterpolator, inputInterpolator);
        else
            copyInterpolator (inputInterpolator, outputInterpolator);

        // Clearing the flag outright loses no earlier loading state, since the silent-update test
        // above keeps this branch from running during a load.
        setFlag (zek::Object::loading, false);
    }

    PositionedKey::variableChanged (variable, changedObject);
}

bool Keyframe::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // These variables are shown only for output classes that can be interpolated, the same test
    // that makes setDefaultInterpolators choose more than a step.
    if (&variable == &inputInterpolator || &variable == &outputInterpolator || &variable == &linkInterpolators)
        return outputClass != nullptr && isInterpolableClass (outputClass);

    return PositionedKey::isVariableVisible (variable, declarator);
}

juce::Colour Keyframe::getDisplayColour() const
{
    if (auto* above = getParentElement())
        return above->getDisplayColour();

    return PositionedKey::getDisplayColour();
}

juce::int64 Keyframe::computeChangeCount()
{
    auto count = PositionedKey::computeChangeCount();

    // The interpolators' own counters are added so that an edit inside one of them also counts as
    // a change of the keyframe.
    if (auto* interpolator = inputInterpolator.get())
        count += interpolator->getNumChanges();

    if (auto* interpolator = outputInterpolator.get())
        count += interpolator->getNumChanges();

    return count;
}

zek::Number* Keyframe::getPosition()
{
    // Null when the position is missing or is not a number, so callers must check; getNumericValue
    // does the same for the key.
    return dynamic_cast<zek::Number*> (position.get());
}

zek::Object* Keyframe::getTarget()
{
    auto* track = findParameterTrack();
    // The target is held by the track, not by the keyframe. A missing track, a missing
    // "targetParameter" variable or one that is not a weak pointer gives null.
    auto* pointer = track != nullptr ? dynamic_cast<zek::ObjectWeakPointer*> (track->findVariable ("targetParameter")) : nullptr;
    return pointer != nullptr ? pointer->get() : nullptr;
}

zek::Number* Keyframe::getNumericValue()
{
    return dynamic_cast<zek::Number*> (key.get());
}

juce::int64 Keyframe::getSortPriority() const
{
    return priority.getValue();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Keyframe)

KeyframeClass::KeyframeClass()
    : CppClassOf ({ "PositionedKey", true, { { "canHavePresets", "false" } } })
{
}

// Declares the variables of a keyframe class for a given input and output. Position and key go
// through getters because a new Keyframe has neither object until setClass runs. Both
// interpolators default to the same step class, which agrees with linkInterpolators being true by
// default.
KeyframeClassGenerator::KeyframeClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { [] () -> zek::Class* { return KeyframeClass::getInstance(); },
                                          [] () -> zek::Object* { return new Keyframe(); },
                                          { { "friendlyName", "\"Keyframe\"" } },
                                          // The types name the parameters.
                                          { { "input", "position", [] (zek::Object& o) { return static_cast<Keyframe&> (o).getPositionObject(); } },
                                            { "PositiveInteger", "priority", [] (zek::Object& o) -> zek::Object* { return &static_cast<Keyframe&> (o).priority; },
                                              false, { { "advanced", "true" } } },
                                            { "output:interpolationKey", "key", [] (zek::Object& o) { return static_cast<Keyframe&> (o).getKey(); } },
                                            { "Boolean", "linkInterpolators", [] (zek::Object& o) -> zek::Object* { return &static_cast<Keyframe&> (o).linkInterpolators; },
                                              false, { { "default", "true" } } },
                                            { "OwnedPointer(KeyframeInterpolator)", "inputInterpolator",
                                              [] (zek::Object& o) -> zek::Object* { return &static_cast<Keyframe&> (o).inputInterpolator; },
                                              false, { { "propagateChildrenChanges", "true" }, { "default", "=> 'StepKeyframeInterpolator void" } } },
                                            { "OwnedPointer(KeyframeInterpolator)", "outputInterpolator",
                                              [] (zek::Object& o) -> zek::Object* { return &static_cast<Keyframe&> (o).outputInterpolator; },
                                              false, { { "propagateChildrenChanges", "true" }, { "default", "=> 'StepKeyframeInterpolator void" } } } } })
{
}

} // namespace palvo
