#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{
class Message;
}

namespace palvo
{

class FrameInformation;
class LinkBank;
class LinkModifier;
class LinkTarget;

//==============================================================================
// Chains of modifiers: the `modifiers` list of a source, a target or a parameter. A modifier is
// active when its `activation` is active, and not inactive while it is active or requested; a
// requested one runs but never stands as another's neighbour. Links, their chains and their banks
// are used on the rendering service's thread, in the frame update of the element tree.

/** The class that leaves the chain for inputs of inputClass: each active modifier in turn must accept
    the class so far and gives its output class. Null with an error in status when one has no input
    or refuses it; inputClass itself for an empty chain. */
zek::Class* computeOutputClass (const zek::OwnedVector<LinkModifier>& chain, zek::Class* inputClass, zek::SuccessStatus& status);
/** Runs every modifier that is not inactive: each reads the output of the nearest active modifier
    before it (input for the first) and writes into the converted input of the nearest active one
    after it (finalOutput for the last). Stops at the first failure; an empty chain succeeds without
    touching finalOutput. */
bool applyModifiers (const zek::OwnedVector<LinkModifier>& chain, zek::Object& input, zek::ObjectOwnedPointer& finalOutput);
/** The nearest active modifier after / before index; null when there is none or the chain holds fewer
    than two modifiers. */
LinkModifier* nextActive (const zek::OwnedVector<LinkModifier>& chain, int index);
LinkModifier* previousActive (const zek::OwnedVector<LinkModifier>& chain, int index);
/** The number of modifiers that are active or requested. */
int countNotInactive (const zek::OwnedVector<LinkModifier>& chain);

/** Whether element's `activation` is active / not inactive (active or requested). */
bool isActiveElement (const Element& element) noexcept;
bool isNotInactiveElement (const Element& element) noexcept;

//==============================================================================
/** What sends a value to targets once a frame: a link, or a parameter whose value plays the source.
    `pending` says the host has a new value to send; evaluation clears it. */
class LinkHost
{
public:
    virtual ~LinkHost() = default;

    bool pending = false;

    /** Hands value to every target that is not inactive and has a class, through the source chain run
        once per target, seeded with that target's current value. */
    static void propagate (zek::Object& value, const zek::OwnedVector<LinkModifier>& sourceModifiers,
                           const zek::OwnedVector<LinkTarget>& targets);
    /** True when every active target has a value and can take valueClass through its own chain;
        otherwise the first problem in status. */
    static bool checkTargets (const zek::OwnedVector<LinkTarget>& targets, zek::SuccessStatus& status, zek::Class* valueClass);
};

//==============================================================================
/** One step of a chain: it takes an input (converted to its `defaultInputClass` when the class
    declares one), the copy of the input it saw last, and writes its output. Abstract. */
class LinkModifier : public Element
{
public:
    LinkModifier();
    ~LinkModifier() override;

    /** False for no class; with a declared default input class, whether cls converts to it; else true. */
    virtual bool acceptsInput (zek::Class* cls);
    /** The declared default input class, else inputClass. */
    virtual zek::Class* getOutputClass (zek::Class* inputClass);
    /** Writes the result into output; false when it cannot. previousInput is null on the first run. */
    virtual bool apply (zek::Object& input, zek::Object* previousInput, zek::Object& output) = 0;

    /** One run: converts the input, prepares the output from what nextInputHolder holds, applies,
        and converts the output back into nextInputHolder. Keeps a copy of the input either way. */
    bool process (zek::Object& input, zek::ObjectOwnedPointer& nextInputHolder);

    /** The class attribute `defaultInputClass`, resolved once; null when the class declares none. */
    zek::Class* getDefaultInputClass();

    zek::ObjectOwnedPointer convertedInput;
    zek::ObjectOwnedPointer previousInput;
    zek::ObjectOwnedPointer output;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::Class* defaultInputClassCache = nullptr;
    bool defaultInputClassResolved = false;
};

//==============================================================================
/** Produces a link's values, through its own `modifiers`. Abstract: concrete sources set their link's
    `pending` when they have a new value. */
class LinkSource : public Element
{
public:
    LinkSource();

    zek::OwnedVector<LinkModifier> modifiers;

    /** The class of the values produced; null when the source has no type. */
    virtual zek::Class* getValueClass() = 0;
    /** The value to send now, or null. */
    virtual zek::Object* getValue (FrameInformation& updateContext) = 0;
    /** Called from outside the link machinery; concrete sources define it. */
    virtual void resetValue() = 0;
    /** Whether the source reads object: false here. */
    virtual bool refersTo (const zek::Object& /*object*/) const     { return false; }
    /** A control event of a device the bank observes; nothing here. */
    virtual void receiveControlEvent (zek::Message& /*message*/)    {}

    /** Fails with "Source doesn't have a type" without a value class; else as its chain's output class. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** An older "actions" entry is read into `modifiers`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** The class that leaves the modifiers for the source's values (null when none). */
    zek::Class* getOutputClass();

    static zek::Class* getStaticClass() noexcept;
};

/** A source fed by a device; concrete ones come from plug-ins. Abstract. */
class DeviceLinkSource : public LinkSource
{
public:
    DeviceLinkSource();
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** Drives one value with what its link sends, through its own `modifiers`. Abstract. */
class LinkTarget : public Element
{
public:
    LinkTarget();
    ~LinkTarget() override;

    zek::OwnedVector<LinkModifier> modifiers;
    /** The value converted to the target's class before it is set. */
    zek::ObjectOwnedPointer convertedValue;

    /** The class of the value driven. */
    virtual zek::Class* getValueClass() = 0;
    /** Used from outside the link machinery: false / nothing here. */
    virtual bool isDriving() const                  { return false; }
    virtual void stopDriving()                      {}
    /** The value driven now; null when the target is missing. */
    virtual zek::Object* getCurrentValue() = 0;
    /** Drives the target with value, an object of getValueClass(). */
    virtual void setValue (zek::Object& value) = 0;

    /** Passes value through the modifiers, converts it to the target's class and sets it. */
    void receive (zek::Object& value);

    /** "Missing target" without a current value, "Could not compute type" without a class. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** An older "actions" entry is read into `modifiers`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    juce::Colour getDisplayColour() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** A target that drives a device; concrete ones come from plug-ins. Abstract. */
class DeviceLinkTarget : public LinkTarget
{
public:
    DeviceLinkTarget();
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** Carries the values of its `source` to its `targets`, evaluated by the link bank that holds it. */
class Link : public Element,
             public LinkHost
{
public:
    Link();

    zek::OwnedPointer<LinkSource> source;
    zek::OwnedVector<LinkTarget> targets;

    /** Takes the source's value and propagates it; clears `pending` once sent. */
    void evaluate (FrameInformation& updateContext);

    /** "Missing source in link" without a source; else the targets' check for the source's class. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The targets' referenced elements (not the source's). */
    void collectReferencedElements (zek::ObjectSelection& selection) const override;
    /** `source`, then the source's own dependencies, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The source's name, "<Link with no source>" without one. */
    juce::String getDefaultName() const override;
    juce::Colour getDisplayColour() const override;
    /** Older forms: a single "target" is appended to `targets`; "actions" go to the source. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The view of a link bank on the engine's devices: control events go to its links' sources, on the
    thread that delivers them to the device's views. Owned by its bank. */
class LinkBankDeviceView : public ControlDeviceView
{
public:
    explicit LinkBankDeviceView (LinkBank& bank) : owner (bank) {}

    void controlEventReceived (ControlEventMessage& event) override;

private:
    LinkBank& owner;
};

/** The tool that holds an element's `links` and evaluates the pending ones after each frame. It observes
    the engine's device list from preload to unload, and through its device view the devices themselves
    while it is active. */
class LinkBank : public Bank,
                 public zek::View
{
public:
    LinkBank();
    ~LinkBank() override;

    zek::OwnedVector<Link> links;

    zek::ObjectOwnedVector& getEntries() override   { return links; }

    /** Observes the engine's device list. */
    bool preload() override;
    void unload() override;
    /** The device view observes every device of the engine. */
    bool activate() override;
    void deactivate() override;
    /** Evaluates each active, pending link in order. */
    void postUpdate (FrameInformation& frame) override;
    /** An older "rules" entry is read into `links`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    juce::Colour getDisplayColour() const override;

    /** The engine's device list changed while active: the device view observes the current devices. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    /** In the link banks of element's nearest annotated element that are editable, removes the links
        whose source refers to object (one change per bank that lost links). */
    static void removeLinksReferringTo (Element& element, const zek::Object& object);
    static bool hasLinksReferringTo (const Element& element, const zek::Object& object);

    LinkBankDeviceView& getDeviceView() noexcept    { return *deviceView; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LinkBankDeviceView> deviceView;

    zek::Object* findDeviceList() const;
    void observeDevices();
};

//==============================================================================
class LinkModifierClass : public zek::CppClassOf<LinkModifier, LinkModifierClass>
{ public: LinkModifierClass(); };
class LinkSourceClass : public zek::CppClassOf<LinkSource, LinkSourceClass>
{ public: LinkSourceClass(); };
class DeviceLinkSourceClass : public zek::CppClassOf<DeviceLinkSource, DeviceLinkSourceClass>
{ public: DeviceLinkSourceClass(); };
class LinkTargetClass : public zek::CppClassOf<LinkTarget, LinkTargetClass>
{ public: LinkTargetClass(); };
class DeviceLinkTargetClass : public zek::CppClassOf<DeviceLinkTarget, DeviceLinkTargetClass>
{ public: DeviceLinkTargetClass(); };
class LinkClass : public zek::CppClassOf<Link, LinkClass>
{ public: LinkClass(); };
class LinkBankClass : public zek::CppClassOf<LinkBank, LinkBankClass>
{ public: LinkBankClass(); };

} // namespace palvo
