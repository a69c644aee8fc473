#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Element/ExposableElement.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/ParameterValueConversion.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOptionValue.h"

namespace palvo
{

//==============================================================================
/**
    An element that holds one value object and drives other elements' variables with it: at its next
    post-update after a change, the value goes through `modifiers` into every one of `targets`, as a
    link sends its source's value. Parameters stand in a parameter bank and can be exposed.

    The value object is made when the class is set: "Parameter(Percentage)" holds a Percentage, kept
    for the parameter's life. The plain class "Parameter" is abstract. Changes mark the parameter for
    sending only on the rendering service, which also sends; other threads may read and edit it.
*/
class Parameter : public ExposableElement<Element>,
                  public LinkHost
{
public:
    Parameter();
    ~Parameter() override;

    zek::OwnedVector<LinkModifier> modifiers;
    zek::OwnedVector<LinkTarget> targets;
    /** Sends the value on the next frame, changed or not. */
    zek::Trigger applyNow;

    /** The value object (owned; null before the class is set). */
    zek::Object* getValue() const noexcept          { return value.get(); }

    /** A new target of the class "ParameterLinkTarget" (which plug-ins declare) driving object,
        appended with notification; null when no such class is registered. */
    LinkTarget* addTarget (zek::Object& object);
    /** Removes the first target driving object, with notification. */
    void removeTarget (const zek::Object& object);
    bool hasTarget (const zek::Object& object) const;
    /** The class the modifiers make of the value's class; null when one refuses it. */
    zek::Class* getOutputClass();
    /** When marked, sends the value to the targets and clears the mark. */
    void applyPendingValue();

    //==============================================================================
    /** The first class to name a value class (the attribute "value") makes the value object. */
    void setClass (zek::Class* newClass) override;
    /** Older forms: "actions" are the modifiers; an owned "value" of the value's class is read into it. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** On the rendering service, a change of the value or of `targets` (while loaded) or `applyNow`
        marks the parameter for sending. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    juce::Colour getDisplayColour() const override;
    void collectReferencedElements (zek::ObjectSelection& selection) const override;
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The element's post-update, then the value is sent when marked. */
    void postUpdate (FrameInformation& frame) override;
    /** The element's check, then the modifiers must take the value and the targets their output. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The names of the targets that are not inactive ("<Disconnected " + value class + ">" without
        one), followed by " = " and the constant of the first constant modifier that holds one. */
    juce::String getDefaultName() const override;

    /** A 3D vector value is drawn as a point of size 5 in the colour label, when enabled. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    zek::Object* getExposedObject() override        { return value.get(); }
    zek::Object* getExposedValue() override         { return value.get(); }

    /** The value a target drives: its `target` weak pointer's object (null when it has none). */
    static zek::Object* getTargetObject (const LinkTarget& target);

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectOptionValue value;

    friend class ParameterClassGenerator;
};

//==============================================================================
/** The meta-class "Parameter": abstract, base "Element"; `modifiers`, `targets`, `applyNow`
    (advanced) and `expose` (default true). */
class ParameterClass : public zek::CppClassOf<Parameter, ParameterClass>
{ public: ParameterClass(); };

/** The generator "Parameter": Parameter(T) holds a T, declares it as `value` and has the main value
    "value". */
class ParameterClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    ParameterClassGenerator();
};

} // namespace palvo
