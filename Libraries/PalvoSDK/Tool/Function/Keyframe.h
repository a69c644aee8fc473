#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/Function.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class KeyframeFunction;

//==============================================================================
/**
    One key of a keyframe function: a position on the function's input axis, a priority that orders
    keyframes at one position (lowest first), a key value, and two interpolators, the input one for
    the segment that arrives at the keyframe and the output one for the segment that leaves it.

    The position is an object of the input class and the key an object of the output class's
    interpolation key class ("output:interpolationKey"); both are made when the keyframe's class is
    set (Keyframe({input=I,output=O}), from the generator "Keyframe") and kept for its life. A keyframe
    lives in the `keyframes` vector of a keyframe function, which owns it.

    With `linkInterpolators` set, an edit of either interpolator is copied into the other. Used on the
    thread that owns its function, like every object.
*/
class Keyframe : public PositionedKey
{
public:
    /** What the generated class makes: no class, no position, no key (setClass makes them). */
    Keyframe();
    /** A keyframe of the generated class for inputClass and outputClass; with cls given, that class
        is set and the two classes are recorded after it. */
    Keyframe (zek::Class* inputClass, zek::Class* outputClass, zek::Class* cls = nullptr);
    ~Keyframe() override;

    zek::PositiveInteger priority;
    zek::Boolean linkInterpolators { true };
    zek::OwnedPointer<KeyframeInterpolator> inputInterpolator;
    zek::OwnedPointer<KeyframeInterpolator> outputInterpolator;

    //==============================================================================
    /** The position object (of the input class), null before the class is set. */
    zek::Object* getPositionObject() const noexcept         { return position.get(); }
    /** The key object (of the output's interpolation key class), null before the class is set. */
    zek::Object* getKey() const noexcept                    { return key.get(); }

    /** The input class, the output class: the generator's parameters, null before the class is set. */
    zek::Class* getInputClass() const noexcept              { return inputClass; }
    zek::Class* getOutputClass() const noexcept             { return outputClass; }

    /** Whether outputClass can be blended: its default object has numeric components, or it is an
        owned vector whose element class's default object has some. */
    static bool isInterpolableClass (zek::Class* outputClass);
    /** The generated class Keyframe({input=I,output=O}), null when either is null or it cannot be made. */
    static zek::Class* findKeyframeClass (zek::Class* inputClass, zek::Class* outputClass);

    /** Both interpolators become new objects with change signals: smooth ones for an owned-vector
        output, linear ones for another interpolable output, step ones otherwise. */
    void setDefaultInterpolators();
    /** A new unowned keyframe (counted at 0) for the input class and the class of numeric component
        index of the key: copies of the position, priority and `linkInterpolators`, the component's
        value as its key, and each present interpolator's component interpolator. Null when the key
        has no such component. */
    Keyframe* createComponentKeyframe (int index) const;

    /** The keyframe function that holds this keyframe: the parent when it is one, else the nearest
        one above (a keyframe's parent is the function's `keyframes` vector); null when there is none. */
    KeyframeFunction* findKeyframeFunction() const;
    /** The parameter track of the keyframe (see positionedKeyTrackHooks), null without one. */
    zek::Object* findParameterTrack() const;

    //==============================================================================
    /** The first class to name the input and output makes `position` and `key`; then the object base. */
    void setClass (zek::Class* newClass) override;
    /** "Position: " + position + line break + "Key: " + key. */
    juce::String toString() const override;
    /** The name of the track's target parameter, else "Keyframe", then "@" and the position's text. */
    juce::String getName() const override;
    /** Converts older interpolator names ("Linear", "Smooth", "Bezier"...) before the ordinary load,
        and turns `linkInterpolators` off when the loaded interpolators differ. */
    bool load (zek::ObjectImporter& importer) override;
    /** "interpolator" (older files): "default" sets the default interpolators; anything else is loaded
        into both. Other names as for every element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Copies one interpolator into the other while `linkInterpolators` holds; then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The interpolators and their link show only for an interpolable output. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override                  { return true; }
    /** The display colour of the element above, else the element default. */
    juce::Colour getDisplayColour() const override;
    /** The element's count plus the change counters of the present interpolators. */
    juce::int64 computeChangeCount() override;

    /** The position when it is a number, else null. */
    zek::Number* getPosition() override;
    zek::Number* getLength() override                       { return nullptr; }
    /** The object of the `targetParameter` of the nearest parameter track above, or null. */
    zek::Object* getTarget() override;
    /** The key when it is a number, else null. */
    zek::Number* getNumericValue() override;
    /** `priority`. */
    juce::int64 getSortPriority() const override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectOptionValue position;
    zek::ObjectOptionValue key;
    zek::Class* inputClass = nullptr;
    zek::Class* outputClass = nullptr;

    friend class KeyframeClassGenerator;
};

//==============================================================================
/** The meta-class "Keyframe": abstract, base "PositionedKey", not presettable. */
class KeyframeClass : public zek::CppClassOf<Keyframe, KeyframeClass>
{
public:
    KeyframeClass();
};

/** The generator "Keyframe": parameters "input" and "output" (classes); Keyframe({input=I,output=O})
    is concrete, named "Keyframe", and declares `position` (I), `priority`, `key` (O's interpolation
    key class), `linkInterpolators`, `inputInterpolator` and `outputInterpolator` (step by default). */
class KeyframeClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    KeyframeClassGenerator();
};

} // namespace palvo
