#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

class ControlDevice;

//==============================================================================
/**
    Names one controller of a control device (a MIDI controller, a whole universe, one channel of a
    universe): a control event carries the identifier of the controller that changed, and the
    identifier names the class of the values that controller produces. Abstract, no declared
    variables; MidiControllerIdentifier, UniverseControllerIdentifier and
    UniverseComponentControllerIdentifier are its kinds.
*/
class ControllerIdentifier : public zek::Object
{
public:
    /** The class of the values the controller produces; each kind answers with its own. Null here:
        an identifier that names no value class produces nothing a view can take. */
    virtual zek::Class* getValueClass() const;

    /** A key that identifies the identifier among those of its class (two identifiers of the same
        class are equal exactly when their keys are), so that a merging device finds the pending
        event of a controller at once: true with key filled in, or false when the kind has none (the
        device then compares objects). False here. */
    virtual bool getMergeKey (juce::uint64& key) const;

    /** Whether the identifier may be used with device: true for no device, or when the device's
        class names no identifier class, or when this identifier's class inherits from it; else
        status becomes the error "Device is not compatible with specified controller" and false. */
    bool isCompatibleWithDevice (const ControlDevice* device, zek::SuccessStatus& status) const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ControllerIdentifier" (base "Object", abstract). */
class ControllerIdentifierClass : public zek::CppClassOf<ControllerIdentifier, ControllerIdentifierClass>
{ public: ControllerIdentifierClass(); };

} // namespace palvo
