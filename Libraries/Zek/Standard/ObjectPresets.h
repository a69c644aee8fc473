#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/Preset.h"

#include <vector>

namespace zek
{

//==============================================================================
/**
    The list of the presets of one class of objects. It owns its presets (the variable presets, an
    owned vector of Preset) and knows how to make a new preset from an object and how to apply one;
    the concrete lists (typed by Presets<T>) supply those two operations.
*/
class ObjectPresets : public Object
{
public:
    /** An empty list, whose presets variable has the class OwnedVector(Preset). */
    ObjectPresets();

    /** The presets, in order. The list owns them. */
    OwnedVector<Preset> presets;

    //==============================================================================
    /** Makes a new preset called name from the values of object and appends it; the transaction (may
        be null) is told about what changes. Returns the new preset (owned by the list), or null when
        object is not of the class the list holds presets of. */
    virtual Preset* createPreset (Object& object, const juce::String& name, TransactionScope* transaction) = 0;

    /** Applies preset to object; false when the object cannot take it. */
    virtual bool applyPreset (Object& object, Preset& preset) = 0;

    /** Whether the presets of this list may be overridden; true unless a subclass says otherwise
        (factory presets, read-only libraries). */
    virtual bool isWritable() const     { return true; }

    //==============================================================================
    /** Appends every preset, in order, to result. */
    void getPresets (std::vector<Preset*>& result) const;

    /** The first preset whose name is exactly name (letter case counts), or null. */
    Preset* findPreset (const juce::String& name) const;

    /** Changes name, when a preset already bears it, into one that none bears: a trailing number is
        incremented keeping its zero-padded width ("Bright 2" -> "Bright 3", "Cue007" -> "Cue008"),
        otherwise a number is appended ("Bright" -> "Bright 2"). A name that no preset bears stays. */
    void makeUniquePresetName (juce::String& name) const;
};

//==============================================================================
/**
    A preset list for objects of the compiled class T: it checks that the object's class inherits
    from T's meta-class (the one registered under T's type name) and hands the typed object to its
    own two operations. An object of another class gives a null preset and false.
*/
template <class T>
class Presets : public ObjectPresets
{
public:
    Presets() = default;

    /** Applies preset to a checked object of class T. */
    virtual bool applyTypedPreset (T& object, Preset& preset) = 0;

    /** Makes and appends a preset from a checked object of class T; returns it (owned by the list). */
    virtual Preset* createTypedPreset (T& object, const juce::String& name, TransactionScope* transaction) = 0;

    Preset* createPreset (Object& object, const juce::String& name, TransactionScope* transaction) override
    {
        if (auto* typed = asTarget (object))
            return createTypedPreset (*typed, name, transaction);

        return nullptr;
    }

    bool applyPreset (Object& object, Preset& preset) override
    {
        if (auto* typed = asTarget (object))
            return applyTypedPreset (*typed, preset);

        return false;
    }

private:
    static T* asTarget (Object& object)
    {
        auto* targetClass = findClass (getTypeClassName (typeid (T)));
        auto* objectClass = object.getClass();

        if (targetClass == nullptr || objectClass == nullptr || ! objectClass->inheritsFrom (targetClass))
            return nullptr;

        return dynamic_cast<T*> (&object);
    }
};

//==============================================================================
/** The meta-class "ObjectPresets": abstract, base "Object", one variable presets (OwnedVector(Preset)). */
class ObjectPresetsClass : public CppClassOf<ObjectPresets, ObjectPresetsClass>
{
public:
    ObjectPresetsClass();
};

} // namespace zek
