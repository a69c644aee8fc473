/*
 * Turns an object into an address that can be stored, and finds the object again from it. Building
 * climbs from the object through its parents to an owner, collecting variable names, then takes
 * that owner's uid and space. Resolving runs the other way: choose the space, look up the uid in
 * it, then follow the names down one variable at a time. Saving writes either a bare weak-pointer
 * State or an ordered list of unnamed entries, and loading depends on that same order.
 */
#include "Zek/Pointer/VariableAddress.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
bool isVariableName (const juce::String& text)
{
    // An empty text leaves here, so the loop below can start at the second character. "item2"
    // passes, while "Item", "2nd" and "a_b" fail.
    if (text.isEmpty() || text[0] < 'a' || text[0] > 'z')
        return false;

    for (auto c = text.getCharPointer() + 1; ! c.isEmpty(); ++c)
    {
        const auto ch = *c;
        const bool asciiLetterOrDigit = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');

        if (! asciiLetterOrDigit)
            return false;
    }

    return true;
}

juce::String getPlainWordsName (const VariableDeclaration& declaration)
{
    return makeFriendlyName (declaration.getName(), false);
}

//==============================================================================
Object* dereferenceObject (Object* object)
{
    // Looks through one level only: if the object behind the pointer is itself a pointer object,
    // that one is returned. A null argument fails both casts and comes back as null.
    if (auto* owned = dynamic_cast<ObjectOwnedPointer*> (object))
        return owned->get();

    if (auto* weak = dynamic_cast<ObjectWeakPointer*> (object))
        return weak->get();

    return object;
}

//==============================================================================
VariablePath::VariablePath (const juce::String& text, const juce::String& separators, const juce::String& quotes)
{
    if (! parse (text, separators, quotes))
        clear();
}

bool VariablePath::parse (const juce::String& text, const juce::String& separators, const juce::String& quotes)
{
    if (text.isEmpty())
        return true;

    juce::StringArray tokens;
    tokens.addTokens (text, separators, quotes);

    // addTokens drops nothing, so an empty token means a doubled, leading or trailing separator.
    for (auto& token : tokens)
        if (token.isEmpty())
            return false;

    // Reached only when no token is empty, so a malformed text changes neither names nor flags.
    // "*a.b" sets dereferenceBefore and appends "a" and "b".
    for (auto& token : tokens)
    {
        if (token.startsWith ("*"))
            dereferenceBefore = true;
        else if (token.endsWith ("*"))
            dereferenceAfter = true;

        names.add (token.removeCharacters ("*"));
    }

    return true;
}

juce::String VariablePath::toString() const
{
    return (dereferenceBefore ? "*" : "") + names.joinIntoString (".") + (dereferenceAfter ? "*" : "");
}

void VariablePath::clear()
{
    names.clear();
    dereferenceBefore = false;
}

Object* VariablePath::buildFromObject (const Object& object)
{
    juce::StringArray collected;
    auto* current = const_cast<Object*> (&object);

    // Climbs upwards, so each name goes in at the front: first "b", then "a", "b". The member
    // names is assigned only after the whole climb, so a null return leaves it as it was.
    while (current->isVariable() && current->getParent() != nullptr)
    {
        auto* parent = current->getParent();
        auto* declaration = parent->getVariableDeclaration (*current);

        if (declaration == nullptr)
            return nullptr;

        collected.insert (0, declaration->getName());
        current = parent;
    }

    names = collected;
    return current;
}

Object* VariablePath::resolve (Object& start, bool& throughReference, juce::String& error) const
{
    throughReference = false;

    if (names.isEmpty())
        return &start;

    Object* current = &start;

    // The result may be null here. The loop runs at least once, dereferences null to null again
    // and reports the failure there.
    if (dereferenceBefore)
    {
        current = dereferenceObject (current);
        throughReference = true;
    }

    for (auto& name : names)
    {
        if (dereferenceBefore)
        {
            current = dereferenceObject (current);
            throughReference = true;

            if (current == nullptr)
            {
                error = "Could not dereference variable " + name;
                return nullptr;
            }
        }

        auto* found = current->findVariable (name);

        if (found != nullptr && dereferenceAfter)
        {
            found = dereferenceObject (found);
            throughReference = true;
        }

        if (found == nullptr)
        {
            error = "Could not find variable " + name;
            throughReference = true;
            return nullptr;
        }

        // A parent other than the object just searched means the step was indirect, for instance
        // because a trailing star replaced the variable by its target. One such step marks the
        // whole path, as nothing in the loop resets the flag.
        if (found->getParent() != current)
            throughReference = true;

        current = found;
    }

    return current;
}

//==============================================================================
VariableAddress::VariableAddress (const Object& object)
{
    setObject (object);
}

bool VariableAddress::setObject (const Object& object, ObjectSpaceBase* defaultSpace)
{
    // Space name and uid are reset before anything can fail, and both failure exits clear the
    // path, so no part of the former location survives a false return.
    spaceName = {};
    uid = 0;

    auto* owner = path.buildFromObject (object);

    if (owner == nullptr || owner->getUid() == 0)
    {
        path.clear();
        return false;
    }

    auto* space = owner->getSpace() != nullptr ? owner->getSpace() : defaultSpace;

    if (space == nullptr)
    {
        path.clear();
        return false;
    }

    uid = owner->getUid();
    spaceName = space->getSpaceName();
    return true;
}

void VariableAddress::clear()
{
    spaceName = {};
    uid = 0;
    path.clear();
}

// With key 0xf0, uid 0x1f becomes 0xef. This finds the counterpart only if the duplicated objects
// got their uids by XOR with the same key.
void VariableAddress::rebase (const VariableAddress& other, const ObjectSpaceBase* space, juce::uint64 key)
{
    path = other.path;
    spaceName = space != nullptr ? space->getSpaceName() : juce::String();

    // As a State copy with a uid key remaps its uids: "no uid" stays none.
    uid = other.uid != 0 ? (other.uid ^ key) : 0;
}

ObjectSpaceBase* VariableAddress::findSpaceQuiet (const Object& contextObject) const
{
    if (isEmpty() || uid == 0 || ProgramInterface::getRunning() == nullptr)
        return nullptr;

    // Settles an unnamed address, or one naming the context's own space, without a search. An
    // unnamed address seen from an object in no space goes on to the search with an empty name.
    auto* own = contextObject.getSpace();

    if (own != nullptr && (spaceName.isEmpty() || own->getSpaceName() == spaceName))
        return own;

    return ObjectSpace::findObjectSpace (contextObject, spaceName);
}

ObjectSpaceBase* VariableAddress::findSpace (const Object& contextObject, juce::String& error) const
{
    if (isEmpty() || uid == 0 || ProgramInterface::getRunning() == nullptr)
        return nullptr;

    // Only a matching name returns before the test for a current service. An unnamed address
    // passes that test first, unlike in findSpaceQuiet.
    auto* own = contextObject.getSpace();

    if (own != nullptr && spaceName.isNotEmpty() && own->getSpaceName() == spaceName)
        return own;

    if (getCurrentService() == nullptr)
    {
        error = "Could not find current service";
        return nullptr;
    }

    if (spaceName.isEmpty())
        return own;

    if (auto* found = ObjectSpace::findObjectSpace (contextObject, spaceName))
        return found;

    error = "Could not find space " + spaceName + " when resolving address " + toString();
    return nullptr;
}

Object* VariableAddress::resolveQuiet (const Object& contextObject, ObjectSpaceBase*& space, bool& throughReference) const
{
    // Set before the early returns, so the caller reads a defined value even when the space or the
    // owner is not found.
    throughReference = false;
    space = findSpaceQuiet (contextObject);

    if (space == nullptr)
        return nullptr;

    auto* owner = space->findObject (uid);

    if (owner == nullptr)
        return nullptr;

    juce::String ignored;
    return path.resolve (*owner, throughReference, ignored);
}

Object* VariableAddress::resolve (const Object& contextObject, ObjectSpaceBase*& space, juce::String& error) const
{
    space = findSpace (contextObject, error);

    if (space == nullptr)
        return nullptr;

    auto* owner = space->findObject (uid);

    if (owner == nullptr)
    {
        error = "Could not find object " + uidToString (uid) + " when resolving address " + toString();
        return nullptr;
    }

    // Needed for the call but not handed on: a caller that must know whether to recompute the
    // address uses resolveQuiet.
    bool throughReference = false;
    juce::String pathError;
    auto* result = path.resolve (*owner, throughReference, pathError);

    if (result == nullptr)
        error = pathError + " when resolving address " + toString();

    return result;
}

juce::String VariableAddress::toString() const
{
    juce::String text;

    if (spaceName.isNotEmpty())
        text << spaceName << " ";

    text << uidToString (uid);

    if (! path.names.isEmpty())
        text << "." << path.toString();

    return text;
}

void VariableAddress::exportTo (ObjectExporter& exporter) const
{
    if (isEmpty() || (spaceName.isEmpty() && path.names.isEmpty()))
    {
        exporter.writeWeakPointer (uid);
        return;
    }

    // The entries carry no names, so their order is the format that load relies on: "launcher
    // @1f.a.b" is written as "launcher", the uid, then "a.b".
    if (spaceName.isNotEmpty())
        exporter.writeStringVariable ({}, spaceName);

    exporter.writeWeakPointerVariable ({}, uid);

    if (! path.names.isEmpty())
        exporter.writeStringVariable ({}, path.toString());
}

bool VariableAddress::load (ObjectImporter& importer)
{
    // This form carries nothing but a uid, so the space name and path of the former value are
    // dropped.
    if (importer.getStateType() == State::Type::weakPointer)
    {
        spaceName = {};
        path.clear();
        return importer.readWeakPointer (uid);
    }

    if (! importer.checkType (State::Type::variables))
        return false;

    const auto n = importer.getNumVariables();

    if (n == 0)
    {
        importer.reportError ("VariableAddress::load", "No variables");
        return false;
    }

    // The type of the first entry decides the layout: a string is the space name and moves the uid
    // to index 1, anything else must be the uid itself.
    int index = 0;
    juce::String newSpaceName;

    if (auto first = importer.getVariableValue (0); first != nullptr && first->getType() == State::Type::string)
    {
        ObjectImporter::VariableScope scope (importer, 0);

        if (! importer.readString (newSpaceName))
            return false;

        index = 1;
    }

    juce::uint64 newUid = 0;

    {
        ObjectImporter::VariableScope scope (importer, index);

        // A State holding just a space name fails here, because there is no entry at index 1.
        if (! scope.isEntered() || ! importer.readWeakPointer (newUid))
        {
            if (! scope.isEntered())
                importer.reportError ("VariableAddress::load", "Missing uid");

            return false;
        }
    }

    VariablePath newPath;

    // All entries after the uid extend one path, so "a" followed by "b.c" gives a.b.c.
    for (int i = index + 1; i < n; ++i)
    {
        ObjectImporter::VariableScope scope (importer, i);
        juce::String text;

        if (! importer.readString (text) || ! newPath.parse (text, ".", {}))
            return false;
    }

    // Assigned only after every entry was read, so a failure in the variables form leaves the
    // previous address whole.
    spaceName = newSpaceName;
    uid = newUid;
    path = newPath;
    return true;
}

bool VariableAddress::operator== (const VariableAddress& other) const
{
    return spaceName == other.spaceName
        && uid == other.uid
        && path.dereferenceBefore == other.path.dereferenceBefore
        && path.names == other.path.names;
}

bool VariableAddress::operator< (const VariableAddress& other) const
{
    if (spaceName != other.spaceName)
        return spaceName < other.spaceName;

    // The signed comparison puts uids with the top bit set first: 0x8000000000000000 sorts before
    // 1.
    if (uid != other.uid)
        return (juce::int64) uid < (juce::int64) other.uid;

    // The flags differ once the test passes, so looking at one side is enough: the address without
    // the flag sorts first.
    if (path.dereferenceBefore != other.path.dereferenceBefore)
        return ! path.dereferenceBefore;

    if (path.dereferenceAfter != other.path.dereferenceAfter)
        return ! path.dereferenceAfter;

    // The first differing name decides. If one path is the beginning of the other, the shorter
    // sorts first: "a" before "a.b".
    for (int i = 0; i < juce::jmin (path.names.size(), other.path.names.size()); ++i)
        if (path.names[i] != other.path.names[i])
            return path.names[i] < other.path.names[i];

    return path.names.size() < other.path.names.size();
}

} // namespace zek
