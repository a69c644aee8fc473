#pragma once

#include "Zek/Core/Object.h"

namespace zek
{

class ObjectExporter;
class ObjectImporter;

//==============================================================================
/**
    A path of variable names leading from an object down to one of its (nested) variables.

    dereferenceBefore ("*" in front of the text) makes every step first look through the current
    object (an owned pointer stands for the object it holds, a weak pointer for its target); dereferenceAfter ("*" at the end) looks through
    every variable found.
*/
class VariablePath
{
public:
    VariablePath() = default;

    /** Parses text (see parse); on failure the path is left empty. */
    VariablePath (const juce::String& text, const juce::String& separators, const juce::String& quotes);

    juce::StringArray names;
    bool dereferenceBefore = false;
    bool dereferenceAfter = false;

    /** Appends the names of text split at the separators (a separator between quotes does not split).
        An empty text appends nothing and succeeds; an empty token (two separators in a row, or one at
        either end) appends nothing and fails. */
    bool parse (const juce::String& text, const juce::String& separators, const juce::String& quotes);

    /** "*" when dereferenceBefore, the names joined by ".", "*" when dereferenceAfter. */
    juce::String toString() const;

    /** Empties the names and clears dereferenceBefore. */
    void clear();

    bool isEmpty() const noexcept       { return names.isEmpty(); }

    /** The names from the nearest counted owner (the result) down to object; null when some object
        on the way is a variable its parent does not declare (an element of a container). */
    Object* buildFromObject (const Object& object);

    /** Follows the path from start. throughReference tells that some step did not lead to a direct
        child of the object it started from (the address should be recomputed from the result).
        Null with an error text when a step fails. */
    Object* resolve (Object& start, bool& throughReference, juce::String& error) const;
};

//==============================================================================
/**
    The address of an object or of a variable inside one: the name of its object space (empty for the
    space of whoever resolves it), the uid of its nearest counted owner, and the path of variable
    names from that owner down. It outlives the object and is written into States, so that weak
    pointers can find again an object that was re-created (by an undo, by mirroring) under the same uid.

    Only addresses read from States and uids registered in a space are ever resolved: an address never
    stands for an in-process memory location.
*/
class VariableAddress
{
public:
    VariableAddress() = default;
    explicit VariableAddress (juce::uint64 uidToUse) noexcept : uid (uidToUse) {}
    /** setObject (object, no default space). */
    explicit VariableAddress (const Object& object);

    juce::String spaceName;
    juce::uint64 uid = 0;
    VariablePath path;

    /** The address of object: the uid of its nearest counted owner, the name of that owner's space (or
        of defaultSpace when the owner is in none) and the names down to object. False, with the
        address emptied, when there is no such owner with a uid in a space. */
    bool setObject (const Object& object, ObjectSpaceBase* defaultSpace = nullptr);

    /** Empties the space name, uid and names and clears dereferenceBefore. */
    void clear();

    /** Becomes the address of other's counterpart among objects duplicated with fresh uids: other's
        path, the uid key XOR other's uid (0 stays 0, as in a State copy with a uid key) and the name
        of space (empty for none). */
    void rebase (const VariableAddress& other, const ObjectSpaceBase* space, juce::uint64 key);

    /** No space name, uid 0 and no names (the dereference flags do not count). */
    bool isEmpty() const noexcept       { return spaceName.isEmpty() && uid == 0 && path.names.isEmpty(); }

    /** The space this address points into, seen from contextObject: its own space when the names
        agree, else the space of that name that ObjectSpace::findObjectSpace finds from it (spaces of
        its owners, then of the current service). Null when the address is empty, has uid 0, no
        program exists or no space of that name is known. */
    ObjectSpaceBase* findSpaceQuiet (const Object& contextObject) const;
    /** As findSpaceQuiet, with the reason of a failure in error. */
    ObjectSpaceBase* findSpace (const Object& contextObject, juce::String& error) const;

    /** The addressed object seen from contextObject, or null. space receives the space it was looked
        up in; throughReference tells that the address should be recomputed from the result. */
    Object* resolveQuiet (const Object& contextObject, ObjectSpaceBase*& space, bool& throughReference) const;
    /** As resolveQuiet, with the reason of a failure in error. */
    Object* resolve (const Object& contextObject, ObjectSpaceBase*& space, juce::String& error) const;

    /** "launcher @1f.a.b": the space name and a blank, the uid ("nil" for 0), "." and the path. */
    juce::String toString() const;

    /** An address with neither space name nor path is a weak-pointer State of its uid; any other is a
        variables State of unnamed entries: space name (when set), uid, path text (when set). */
    void exportTo (ObjectExporter& exporter) const;

    /** Reads the importer's current State (weak pointer or variables). False after a reported
        problem; the path is kept when one of its texts does not parse. */
    bool load (ObjectImporter& importer);

    /** Equal space name, uid, dereferenceBefore and names (dereferenceAfter takes no part). */
    bool operator== (const VariableAddress& other) const;
    bool operator!= (const VariableAddress& other) const    { return ! operator== (other); }
    /** By space name, uid (as signed 64 bits), dereferenceBefore, dereferenceAfter, then the names. */
    bool operator< (const VariableAddress& other) const;
};

/** True when text is a variable name: not empty, a lower-case letter first, then only letters and
    digits. */
bool isVariableName (const juce::String& text);

/** The declared name split at its capitals into lower-case words ("performTime" gives
    "perform time"). */
juce::String getPlainWordsName (const VariableDeclaration& declaration);

/** An object seen through: an owned pointer gives the object it holds, a weak pointer its target, any
    other object itself, null gives null. */
Object* dereferenceObject (Object* object);

} // namespace zek
