#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

namespace zek
{

class TransactionScope;

//==============================================================================
/**
    A named set of stored values that can be applied to an object and updated from it. The concrete
    presets (those of the media engine's elements, kept in preset files) derive from it and decide
    what they store; this base only carries the name.

    Presets usually stand in an ObjectPresets list, which owns them. Like every object, a preset
    belongs to the thread that owns its tree.
*/
class Preset : public Object
{
public:
    /** A preset with an empty name. */
    Preset();
    /** A preset with the given name. */
    explicit Preset (const juce::String& initialName);

    /** The preset's name, a variable of this object. */
    StringObject name;

    /** Stores the values of target into this preset. isNewPreset is true when the preset was just
        made for this store, false when an existing preset is being overridden. */
    virtual void storeFrom (Object& target, bool isNewPreset) = 0;

    /** Sets the values of target from this preset. When a transaction is given (it may be null), it
        is told about every object before that object changes, so that the whole application is one
        undoable step. */
    virtual void applyTo (Object& target, TransactionScope* transaction) = 0;
};

//==============================================================================
/** The meta-class "Preset": abstract, base "Object", one variable name (String). */
class PresetClass : public CppClassOf<Preset, PresetClass>
{
public:
    PresetClass();
};

} // namespace zek
