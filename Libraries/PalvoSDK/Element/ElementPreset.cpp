/*
 * Stores the variables of an element as named presets, applies them again, and keeps them on disk
 * in libraries that hold one file per element class. A selector turns a "library/name" path into a
 * preset: it finds the libraries of the user interface service, has the matching ones read their
 * class file on first need, and applies the preset it finds. In the other direction a new preset
 * is appended to the class's list and then filled from the element, which makes the owning library
 * write that list. Lists read from disk stay cached in the library's map, while its names vector
 * mirrors the files in the folder.
 */
#include "PalvoSDK/Element/ElementPreset.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ServiceInterface.h"

namespace palvo
{

namespace
{
    // Both names double as the first part of a preset path and are stored in libraryName, so
    // changing one would stop saved selections from resolving.
    constexpr const char* userLibraryName = "User Presets";
    constexpr const char* defaultLibraryName = "Default";
    constexpr int maxPresetNumber = 9999;

    zek::Class* getElementClassOf (Element* element)
    {
        return element != nullptr ? element->getClass() : nullptr;
    }

    /** Sets the scope's flag for its lifetime. */
    struct FlagScope
    {
        // The destructor sets false rather than the earlier value, so a second scope nested on the
        // same flag would clear it too early.
        explicit FlagScope (bool& f) : flag (f)     { flag = true; }
        ~FlagScope()                                { flag = false; }
        bool& flag;
    };
}

//==============================================================================
bool isPresetableVariable (Element& element, int index)
{
    // Storing, applying, resetting and checking a preset all ask this function, which keeps them
    // agreed on what belongs in a preset. Indexes below numElementVariables never do; a later
    // variable needs a declaration that is neither read-only nor marked "excludeFromPresets".
    if (index < Element::numElementVariables)
        return false;

    auto* declaration = element.getVariableDeclarationAt (index);
    return declaration != nullptr && ! declaration->isReadOnly() && ! declaration->getBooleanAttribute ("excludeFromPresets", false);
}

bool canHavePresets (zek::Class* cls)
{
    // A class that does not mention the attribute can have presets.
    return cls != nullptr && cls->getBooleanAttribute ("canHavePresets", true);
}

//==============================================================================
ElementPreset::ElementPreset (const juce::String& initialName) : zek::Preset (initialName)
{
    state.setParent (this);
}

void ElementPreset::storeFrom (zek::Object& target, bool)
{
    auto* element = dynamic_cast<Element*> (&target);

    if (element == nullptr)
        return;

    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues | zek::ObjectExporter::omitUids);

    // The standalone players among the tools go with the preset; the tools themselves stay put.
    if (auto* annotated = dynamic_cast<AnnotatedElement*> (element))
        if (auto* playerClass = StandalonePlayer::getStaticClass())
            if (const auto players = annotated->findTools (playerClass); ! players.empty())
            {
                // The entry has to be called "tools", because applyTo lets that name through even
                // where isPresetableVariable refuses it.
                const zek::ObjectExporter::VariableScope scope (exporter, "tools");

                for (auto* player : players)
                    exporter.writeOwnedObjectVariable ({}, player, Tool::getStaticClass());
            }

    for (int i = 0; i < element->getNumVariables(); ++i)
        if (isPresetableVariable (*element, i))
            if (auto* declaration = element->getVariableDeclarationAt (i))
                if (auto* variable = element->getVariable (i))
                    exporter.exportDeclaredVariable (*declaration, *variable);

    auto stored = exporter.getRootState();
    stored->removeVoidVariables();

    // With nothing left to store the state becomes void instead of an empty set of variables.
    // applyTo then does nothing, and isCompatibleWith answers false.
    if (stored->getNumVariables() == 0)
        stored->setVoid();

    zek::StateObject::setState (state, stored, true);

    // A preset that already sits in a library's list is written to disk at once; one outside a
    // library changes in memory only.
    if (auto* list = dynamic_cast<ElementPresets*> (findAncestorOfClass (ElementPresets::getStaticClass())))
        if (auto* library = list->findLibrary())
            library->savePresets (*list, true);
}

void ElementPreset::applyTo (zek::Object& target, zek::TransactionScope* transaction)
{
    auto* element = dynamic_cast<Element*> (&target);
    const auto& stored = state.getState();

    // Variables that have no entry in the stored state are not visited below and keep their
    // current values.
    if (element == nullptr || stored == nullptr || stored->getType() != zek::State::Type::variables)
        return;

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto& name = stored->getVariableName (i);
        const auto& entry = stored->getVariableValue (i);
        // Entries are matched by name, not by position, so one whose variable the element does not
        // have is skipped and the rest still apply.
        const auto index = element->findVariableIndex (name);
        auto* variable = index >= 0 ? element->getVariable (index) : nullptr;

        if (variable == nullptr || entry == nullptr || entry->isVoid())
            continue;

        auto* declaration = element->getVariableDeclarationAt (index);
        // The tools stored by storeFrom are accepted only where the element declares that variable
        // as exactly an owned vector of Tool; another variable that happens to be called "tools"
        // must pass the usual test.
        const bool storedTools = name == "tools" && declaration != nullptr && declaration->getDeclaredClass() != nullptr
                                  && declaration->getDeclaredClass()->getClassExpressionText() == "OwnedVector(Tool)";

        if (! isPresetableVariable (*element, index) && ! storedTools)
            continue;

        // Recorded before copyTo overwrites the value. Without a transaction the preset is applied
        // with nothing recorded.
        if (transaction != nullptr)
            transaction->recordObject (*variable, true);

        // Presets leave defaults out: the entry is read over the class default, so that what it
        // omits takes the default, and copied so that the variable keeps its identity.
        auto* defaultValue = variable->getDefaultValue();
        // A variable without a default value serves as its own base, so what the entry omits then
        // keeps its current value.
        auto* clone = (defaultValue != nullptr ? defaultValue : variable)->clone (element);

        if (clone == nullptr)
            continue;

        // This reference keeps the temporary clone alive through loading and copying, and its
        // release lets the clone go.
        clone->addReference();
        zek::loadObjectFromState (*clone, zek::getCurrentExecutionContext(), entry, false);
        clone->copyTo (*variable);
        clone->releaseReference();
    }
}

void ElementDefaultPreset::applyTo (zek::Object& target, zek::TransactionScope* transaction)
{
    auto* element = dynamic_cast<Element*> (&target);

    if (element == nullptr)
        return;

    // No stored state is involved: each presetable variable that has a default value gets it back,
    // whatever was set before.
    for (int i = 0; i < element->getNumVariables(); ++i)
    {
        if (! isPresetableVariable (*element, i))
            continue;

        auto* variable = element->getVariable (i);
        auto* defaultValue = variable != nullptr ? variable->getDefaultValue() : nullptr;

        // A variable that is its own default has nothing to copy from.
        if (defaultValue == nullptr || defaultValue == variable)
            continue;

        if (transaction != nullptr)
            transaction->recordObject (*variable, true);

        defaultValue->copyTo (*variable);
    }
}

//==============================================================================
ElementPresets::ElementPresets()
{
    elementClass.setParent (this);
    // Together with the same flag on the library's map, this lets a change in the list of presets
    // reach ElementPresetLibrary::variableChanged, which saves on it.
    setFlag (zek::Object::propagateChildrenChanges);
}

ElementPresets::ElementPresets (zek::Class* cls) : ElementPresets()
{
    elementClass.setClass (cls, zek::Notify::no);
}

bool ElementPresets::applyTypedPreset (Element& element, zek::Preset& preset)
{
    // Applied without a transaction, so this path records nothing;
    // ElementPresetSelector::setPreset passes one.
    preset.applyTo (element, nullptr);
    return true;
}

zek::Preset* ElementPresets::createTypedPreset (Element& element, const juce::String& name, zek::TransactionScope* transaction)
{
    if (transaction != nullptr)
        transaction->recordObject (presets, false);

    auto* preset = new ElementPreset (name);
    // Appended before it is filled, because storeFrom looks for the library among the preset's
    // ancestors and would not save a preset that has no parent yet.
    presets.append (preset, true);
    preset->storeFrom (element, true);
    return preset;
}

bool ElementPresets::isCompatibleWith (Element& element, zek::Preset& preset)
{
    auto* elementPreset = dynamic_cast<ElementPreset*> (&preset);
    const auto stored = elementPreset != nullptr ? elementPreset->state.getState() : zek::StatePtr();

    // A void state holds nothing to try, and such a preset counts as incompatible.
    if (stored == nullptr || stored->isVoid())
        return false;

    for (int i = 0; i < element.getNumVariables(); ++i)
    {
        if (! isPresetableVariable (element, i))
            continue;

        auto* variable = element.getVariable (i);
        auto* declaration = element.getVariableDeclarationAt (i);
        auto entry = declaration != nullptr ? stored->findVariableValue (declaration->getName()) : zek::StatePtr();

        // A variable the preset does not mention is no obstacle; only an entry that fails to load
        // is.
        if (variable == nullptr || entry == nullptr)
            continue;

        // The entry is tried on a clone, so the check leaves the element itself unchanged.
        auto* copy = variable->clone (nullptr);

        if (copy == nullptr)
            continue;

        copy->addReference();
        // Load errors are expected while trying and go to this private context instead of the one
        // the user sees.
        zek::ToStringExecutionContext privateContext;
        const auto loaded = zek::loadObjectFromState (*copy, privateContext, entry, false);
        copy->releaseReference();

        if (! loaded)
            return false;
    }

    return true;
}

ElementPresetLibrary* ElementPresets::findLibrary() const
{
    return dynamic_cast<ElementPresetLibrary*> (findAncestorOfClass (ElementPresetLibrary::getStaticClass()));
}

bool ElementPresets::isWritable() const
{
    auto* library = findLibrary();
    // A list that belongs to no library can be changed freely; otherwise the library decides.
    return library == nullptr || library->isEditable();
}

juce::String ElementPresets::getName() const
{
    auto* cls = elementClass.getClass();

    if (cls == nullptr)
        return "Object";

    // A space goes before each capital except at the start: the identifier "SoftBlur" becomes
    // "Soft Blur", and "BlurHD" becomes "Blur H D". The result is the class name followed by that
    // text in brackets.
    const auto identifier = cls->getIdentifierName();
    juce::String spaced;

    for (int i = 0; i < identifier.length(); ++i)
    {
        if (i > 0 && juce::CharacterFunctions::isUpperCase (identifier[i]))
            spaced << ' ';

        spaced << identifier[i];
    }

    return cls->getName() + " (" + spaced + ")";
}

bool ElementPresets::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // A class saved as a plain string is looked up by name here; another form of the state goes to
    // the base class.
    if (name == "elementClass" && importer.getStateType() == zek::State::Type::string)
    {
        juce::String className;
        importer.readString (className);
        elementClass.setClass (zek::findClass (className), zek::Notify::yes);
        return true;
    }

    return zek::Presets<Element>::loadVariable (importer, name);
}

//==============================================================================
ElementPresetSelector::ElementPresetSelector()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &libraryName, &presetName, &defaultPreset })
        variable->setParent (this);

    // A new selector stands on its own default preset, so asking setPreset for "Default" at that
    // point changes nothing.
    currentPreset.set (&defaultPreset, false);
}

Element* ElementPresetSelector::getElement() const
{
    // The selector may be a direct variable of the element or sit one level lower, in a pointer or
    // container variable. A place further down is reported as an error and gives null.
    if (auto* parent = getParent())
    {
        if (auto* element = dynamic_cast<Element*> (parent))
            return element;

        if (auto* element = dynamic_cast<Element*> (parent->getParent()))
            return element;
    }

    zek::getCurrentExecutionContext().error ("ElementPresetSelector::getElement() do not findParentOfClass Element: bad karma");
    return nullptr;
}

zek::Object* ElementPresetSelector::getTarget()
{
    return getElement();
}

juce::String ElementPresetSelector::getCurrentPresetName() const
{
    // The stored name comes first: after loading it can be known while currentPreset still points
    // at the default preset.
    if (presetName.get().isNotEmpty())
        return presetName.get();

    if (auto* preset = currentPreset.get())
        return preset->name.get();

    return {};
}

void ElementPresetSelector::setCurrentPreset (zek::Preset* preset)
{
    currentPreset.set (preset, false);
}

void ElementPresetSelector::declareSelectionDependencies (zek::VariableDependenciesDeclarator& declarator)
{
    declarator.declareDependency (libraryName);
    declarator.declareDependency (presetName);
}

void ElementPresetSelector::declareWatchedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    // The parent is checked before getElement is called, since that would report an error for a
    // selector not placed in an element yet.
    auto* element = getParent() != nullptr ? getElement() : nullptr;

    if (element == nullptr)
        return;

    for (int i = 0; i < element->getNumVariables(); ++i)
        if (isPresetableVariable (*element, i))
            if (auto* variable = element->getVariable (i))
                declarator.declareDependency (*variable);
}

bool ElementPresetSelector::isModifyingChange (zek::Object& changedObject) const
{
    // Playing moves the cue transports: that is no edit of the element.
    auto* transport = dynamic_cast<CueTransport*> (changedObject.getParent());

    // Other variables of a transport still count as edits; the exceptions are its position and its
    // triggers.
    if (transport != nullptr && (&changedObject == &transport->position || dynamic_cast<zek::Trigger*> (&changedObject) != nullptr))
        return false;

    return true;
}

void ElementPresetSelector::listPresetPaths (juce::StringArray& out)
{
    // Given a library "Default" with "Soft", a library "Studio" with "Warm" and a user preset
    // "Mine", this adds "Default", "Soft", "Studio/Warm" and "User Presets/Mine". setPreset reads
    // the same paths back, and takes one without a slash as belonging to "Default".
    auto* libraries = ElementPresetLibraries::find();
    auto* cls = libraries != nullptr ? getElementClassOf (getElement()) : nullptr;

    if (cls == nullptr)
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto sizeBefore = out.size();

    for (int i = 0; i < libraries->libraries.getNumElements(); ++i)
    {
        auto* library = libraries->libraries.getTypedElement (i);
        juce::StringArray names;
        library->listPresetNames (context, cls, names);

        for (auto& name : names)
            out.add (library->name.get() == defaultLibraryName ? name : library->name.get() + "/" + name);
    }

    juce::StringArray userNames;
    libraries->userLibrary.listPresetNames (context, cls, userNames);

    for (auto& name : userNames)
        out.add (juce::String (userLibraryName) + "/" + name);

    // The entry for the default preset goes ahead of the paths added here but after what the
    // caller had in the array. With no preset found it is not added at all.
    if (out.size() > sizeBefore)
        out.insert (sizeBefore, defaultLibraryName);
}

void ElementPresetSelector::setPreset (const juce::String& path, bool apply)
{
    // The first slash splits the path: "Studio/Warm/2" means the preset "Warm/2" of "Studio", and
    // "Soft" alone means "Soft" of "Default". A bare "Default" becomes Default/Default, which is
    // the selector's own default preset and needs no library.
    const auto slash = path.indexOfChar ('/');
    const auto library = slash >= 0 ? path.substring (0, slash) : juce::String (defaultLibraryName);
    const auto name = slash >= 0 ? path.substring (slash + 1) : path;
    auto* element = getElement();

    if (element == nullptr)
        return;

    zek::Preset* target = nullptr;

    if (library == defaultLibraryName && name == defaultLibraryName)
    {
        target = &defaultPreset;
    }
    else
    {
        auto* libraries = ElementPresetLibraries::find();

        if (libraries == nullptr)
            return;

        // Several libraries may share a name. Their presets are gathered in library order, and the
        // first one with the right name wins.
        std::vector<zek::Preset*> candidates;
        auto& context = zek::getCurrentExecutionContext();

        if (library == userLibraryName)
            libraries->userLibrary.collectPresets (context, element->getClass(), candidates);
        else
            for (int i = 0; i < libraries->libraries.getNumElements(); ++i)
                if (auto* each = libraries->libraries.getTypedElement (i); each->name.get() == library)
                    each->collectPresets (context, element->getClass(), candidates);

        for (auto* candidate : candidates)
            if (candidate->name.get() == name)
            {
                target = candidate;
                break;
            }
    }

    // Choosing the preset that is already current does nothing, even if the element has been
    // edited since.
    if (target == nullptr || target == currentPreset.get())
        return;

    // During loading, and on a default instance, just the pointer is set: the element's values are
    // not overwritten and no transaction is opened.
    if (hasFlag (zek::Object::defaultInstance) || hasFlag (zek::Object::loading))
    {
        setCurrentPreset (target);
        return;
    }

    zek::TransactionScope transaction ("Set preset '" + name + "' on " + element->toString(), *this);
    transaction.recordObject (libraryName, false);
    transaction.recordObject (presetName, false);

    // Setting libraryName and presetName calls variableChanged, which would otherwise start
    // setPreset again with the new library and the old preset name.
    const FlagScope internal (internalChange);
    libraryName.set (library);
    presetName.set (name);
    setCurrentPreset (target);

    if (apply)
        target->applyTo (*element, &transaction);

    // Cleared after applyTo, which has just changed variables that declareWatchedVariables lists.
    modified.setValue (false);
}

void ElementPresetSelector::saveAsNewPreset()
{
    if (! isRunningInUserInterface())
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Save preset");

    // The suggestion for a current preset "Soft" is "Soft 2"; without a current preset the box
    // starts empty.
    juce::String name = currentPreset.get() != nullptr ? currentPreset.get()->name.get() + " 2" : juce::String();

    if (! context.askText ("Enter the name of your preset:", name))
        return;

    auto* element = getElement();
    auto* libraries = ElementPresetLibraries::find();

    if (element == nullptr || libraries == nullptr)
        return;

    // The user library takes position 0 of choices and has no entry in editable, so choice n
    // stands for editable[n - 1]. Both have to grow together in the loop below.
    juce::StringArray choices { userLibraryName };
    std::vector<ElementPresetLibrary*> editable;

    for (int i = 0; i < libraries->libraries.getNumElements(); ++i)
        if (auto* library = libraries->libraries.getTypedElement (i); library->isEditable())
        {
            choices.add (library->name.get());
            editable.push_back (library);
        }

    auto* chosen = &libraries->userLibrary;

    // With no other editable library there is nothing to choose, and the user library is taken
    // without asking.
    if (choices.size() > 1)
    {
        // The context answers a 0-based position: 0 and a dismissed choice (-1) take the user library.
        const auto position = context.choosePresetLibrary (choices);

        if (position > 0 && position <= (int) editable.size())
            chosen = editable[(size_t) position - 1];
    }

    auto* list = chosen->getOrCreatePresets (element->getClass());

    if (list == nullptr)
        return;

    juce::StringArray taken;

    for (int i = 0; i < list->presets.getNumElements(); ++i)
        if (auto* preset = list->presets.getTypedElement (i))
            taken.add (preset->name.get());

    // Numbers end at 9999: a name already numbered there cannot be made unique either.
    auto uniqueName = name;
    // A typed name that is still free passes even if it ends in a number above 9999; the limit
    // applies when a number had to be found.
    const auto madeUnique = zek::makeUniqueName (uniqueName, taken)
                             && (uniqueName == name || uniqueName.getTrailingIntValue() <= maxPresetNumber);

    if (! madeUnique)
    {
        context.warning ("Preset name '" + name + "' already exists and cannot be made unique. Preset creation failed.");
        return;
    }

    // Created with a null transaction and before the one below is opened. That one records the
    // selector's two names, not the new preset in the library.
    auto* preset = list->createFromObject (*element, uniqueName, nullptr);

    zek::TransactionScope transaction ("Created preset '" + uniqueName + "'", *this);
    transaction.recordObject (libraryName, false);
    transaction.recordObject (presetName, false);

    // The element already has these values, so the name changes must not make variableChanged
    // apply the preset again.
    const FlagScope internal (internalChange);
    libraryName.set (chosen == &libraries->userLibrary ? juce::String (userLibraryName) : chosen->name.get());
    presetName.set (uniqueName);
    modified.setValue (false);
    setCurrentPreset (preset);
}

bool ElementPresetSelector::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // A stored "name" is accepted and dropped, so that it does not count as a failure to load.
    if (name == "name")
        return true;

    if (name == "currentPreset")
    {
        const auto& stored = importer.getCurrentState();

        if (stored == nullptr || stored->getType() != zek::State::Type::variables)
            return false;

        // The two entries are read by position, library first and preset second, whatever they are
        // called. Another number of entries is accepted without being used, while a state that
        // holds no variables is refused.
        if (stored->getNumVariables() == 2)
        {
            if (auto first = stored->getVariableValue (0); first != nullptr && first->getType() == zek::State::Type::string)
                libraryName.set (first->getString());

            if (auto second = stored->getVariableValue (1); second != nullptr && second->getType() == zek::State::Type::string)
                presetName.set (second->getString());
        }

        return true;
    }

    return zek::PresetSelector::loadVariable (importer, name);
}

void ElementPresetSelector::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::PresetSelector::variableChanged (variable, changedObject);

    // Past this line the change comes from outside setPreset and saveAsNewPreset, for instance
    // from an edit of the names, and has to be carried over to the element.
    if (internalChange || (&variable != &libraryName && &variable != &presetName) || ! isRunningInUserInterface())
        return;

    // With a library named but no preset yet, nothing happens until presetName follows. With no
    // library, the name "Default" is the one accepted.
    if (libraryName.get().isNotEmpty())
    {
        if (presetName.get().isNotEmpty())
            setPreset (libraryName.get() + "/" + presetName.get(), true);
    }
    else if (presetName.get() == defaultLibraryName)
    {
        setPreset (juce::String (defaultLibraryName) + "/" + defaultLibraryName, true);
    }
}

zek::Class* ElementPresetsMap::computeClass()
{
    return ElementPresetsMapClass::getInstance();
}

//==============================================================================
ElementPresetLibrary::ElementPresetLibrary()
{
    setUp();
}

ElementPresetLibrary::ElementPresetLibrary (ElementPresetLibraryFile& libraryFile)
{
    // The variables need their parent before they are set, since variableChanged derives the
    // library's name from directory and links the library file back to this library.
    setUp();
    directory.setFile (libraryFile.nativeFile.getFile());
    file.set (&libraryFile, true);
}

ElementPresetLibrary::ElementPresetLibrary (const juce::File& folder)
{
    setUp();
    directory.setFile (folder);
}

void ElementPresetLibrary::setUp()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &names, &directory, &file, &presets })
        variable->setParent (this);

    presets.setFlag (zek::Object::propagateChildrenChanges);
}

juce::File ElementPresetLibrary::getClassFile (zek::Class& cls) const
{
    // The class identifier is the file's base name, which is what lets refreshNames and
    // hasPresetsFor tell from a listing which classes have presets.
    return getFolder().getChildFile (cls.getIdentifierName() + presetFileExtension);
}

void ElementPresetLibrary::refreshNames()
{
    // The names work as a cache: a filled list is kept even if the folder has changed, and
    // resetNames empties it to force a new scan. A folder without preset files is scanned again on
    // each call.
    if (names.size() > 0)
        return;

    juce::StringArray found;

    if (getFolder().isDirectory())
        for (auto& each : getFolder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + presetFileExtension))
            found.add (each.getFileNameWithoutExtension());

    found.sort (false);
    names.setStrings (found, ! found.isEmpty());
}

void ElementPresetLibrary::resetNames()
{
    names.setStrings (juce::StringArray(), true);
    refreshNames();
}

bool ElementPresetLibrary::hasPresetsFor (zek::Class* cls)
{
    if (cls == nullptr)
        return false;

    // The answer comes from file names alone, without opening a file, so a class whose file cannot
    // be read still counts as having presets.
    refreshNames();
    return names.containsText (cls->getIdentifierName());
}

ElementPresets* ElementPresetLibrary::readPresets (zek::ExecutionContext& context, const zek::StatePtr& state, zek::Object* owner)
{
    if (state == nullptr)
        return nullptr;

    auto* list = new ElementPresets();
    list->setParent (owner);
    // The caller receives the list with this reference and has to release it once the list is
    // stored elsewhere. On a failed load it is released here and the list goes with it.
    list->addReference();

    if (! zek::loadObjectFromState (*list, context, state, false))
    {
        list->releaseReference();
        return nullptr;
    }

    return list;
}

ElementPresets* ElementPresetLibrary::readPresetsText (zek::ExecutionContext& context, const juce::String& text,
                                                      const juce::String& streamName, zek::Object* owner)
{
    // Checked before parsing; a text over the limit gives null, like one that cannot be read.
    if (text.getNumBytesAsUTF8() > (size_t) maxPresetFileSize)
        return nullptr;

    return readPresets (context, zek::State::readFromText (context, text, streamName), owner);
}

ElementPresets* ElementPresetLibrary::readClassFile (zek::ExecutionContext& context, zek::Class& cls)
{
    const auto classFile = getClassFile (cls);

    if (! classFile.existsAsFile())
        return nullptr;

    // A class noted as unreadable blocks savePresets from writing over its file.
    const auto fail = [&] (const juce::String& reason) -> ElementPresets*
    {
        unreadable.addIfNotAlreadyThere (cls.getIdentifierName());
        context.error (classFile.getFullPathName() + ": " + reason);
        return nullptr;
    };

    // The size is tested on disk, before the whole file is loaded into memory.
    if (classFile.getSize() > maxPresetFileSize)
        return fail ("the preset file is larger than " + juce::String (maxPresetFileSize / (1024 * 1024)) + " MiB");

    auto* list = readPresetsText (context, classFile.loadFileAsString(), classFile.getFullPathName(), this);

    if (list == nullptr)
        return fail ("the preset file could not be read");

    // A file that reads well again may also be written again.
    unreadable.removeString (cls.getIdentifierName());
    return list;
}

ElementPresets* ElementPresetLibrary::getPresets (zek::ExecutionContext& context, zek::Class* cls)
{
    if (cls == nullptr)
        return nullptr;

    // The map is given its class on first use, because it cannot store typed entries before that.
    if (presets.getClass() == nullptr)
        presets.setClass (zek::findClass ("Map({key=ClassObject, value=ElementPresets})"));

    const zek::ClassObject key (cls);

    // Lists already read come from the map, so callers that hold presets keep seeing the same
    // objects.
    if (auto* found = presets.findValue (key))
        return found;

    if (! hasPresetsFor (cls))
        return nullptr;

    // A failure is not cached: the next call tries the file again and reports the error again.
    auto* list = readClassFile (context, *cls);

    if (list == nullptr)
        return nullptr;

    presets.set (new zek::ClassObject (cls), list, true);
    // The map holds the list now, so the reference that came with readPresets is given back.
    list->releaseReference (false);
    return list;
}

ElementPresets* ElementPresetLibrary::getOrCreatePresets (zek::Class* cls)
{
    if (cls == nullptr)
        return nullptr;

    if (auto* found = getPresets (zek::getCurrentExecutionContext(), cls))
        return found;

    // This is also reached when the class's file exists but could not be read. The new list then
    // lives in memory, and savePresets refuses to replace the file with it.
    auto* list = new ElementPresets (cls);
    presets.set (new zek::ClassObject (cls), list, true);
    return list;
}

void ElementPresetLibrary::collectPresets (zek::ExecutionContext& context, zek::Class* cls, std::vector<zek::Preset*>& out)
{
    if (auto* list = getPresets (context, cls))
        list->getPresets (out);
}

void ElementPresetLibrary::listPresetNames (zek::ExecutionContext& context, zek::Class* cls, juce::StringArray& out)
{
    std::vector<zek::Preset*> found;
    collectPresets (context, cls, found);

    for (auto* preset : found)
        out.add (preset->name.get());
}

void ElementPresetLibrary::savePresets (ElementPresets& list, bool resetNamesAfter)
{
    auto* cls = list.elementClass.getClass();

    // A list without a class has no file name to be written under.
    if (! isEditable() || cls == nullptr)
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto classFile = getClassFile (*cls);

    // The presets that file held were never read: writing would lose them.
    if (unreadable.contains (cls->getIdentifierName()))
    {
        context.error (classFile.getFullPathName() + " could not be read and is left as it is");
        return;
    }

    if (! getFolder().isDirectory() && ! getFolder().createDirectory())
    {
        context.error ("Could not create the preset folder " + getFolder().getFullPathName());
        return;
    }

    const auto state = zek::StateObjectExporter::objectToState (list, zek::ObjectExporter::omitDefaultValues | zek::ObjectExporter::omitUids, true);
    state->writeToFile (context, classFile);

    // The scan lets names pick up a file that was written for the first time. saveAll passes false
    // and scans once after its last list.
    if (resetNamesAfter)
        resetNames();
}

void ElementPresetLibrary::saveAll()
{
    // The lists are gathered first, so that no file is written while the map's entries are being
    // walked.
    std::vector<ElementPresets*> lists;

    for (auto& entry : presets.getEntries())
        if (auto* list = dynamic_cast<ElementPresets*> (entry.value))
            lists.push_back (list);

    for (auto* list : lists)
        savePresets (*list, false);

    resetNames();
}

void ElementPresetLibrary::loadAll (zek::ExecutionContext& context)
{
    refreshNames();

    // Equal counts are taken to mean that each file has its list in memory. A file whose class is
    // unknown or whose content fails to load keeps the counts apart, and then the next call reads
    // everything again.
    if (names.size() > 0 && presets.size() == names.size())
        return;

    resetNames();
    // Cleared and refilled without notifying; the single changed() at the end announces the
    // result, so observers do not see a half-filled map.
    presets.clear (false);

    for (auto& className : names.toStringArray())
    {
        auto* cls = zek::findClass (className);

        if (cls == nullptr)
            continue;

        if (auto* list = readClassFile (context, *cls))
        {
            // The key is the class written inside the file, not the one its name led to. A list
            // that names no class is not stored and goes away with the release below.
            if (auto* listClass = list->elementClass.getClass())
                presets.set (new zek::ClassObject (listClass), list, false);

            list->releaseReference();
        }
    }

    presets.changed();
}

void ElementPresetLibrary::deletePresets (zek::Class* cls)
{
    if (cls == nullptr)
        return;

    // The map entry, the file and the names go together; with the names left as they were,
    // hasPresetsFor would go on answering true.
    presets.remove (zek::ClassObject (cls), true);
    getClassFile (*cls).deleteFile();
    resetNames();
}

void ElementPresetLibrary::mergePresets (ElementPresets& list)
{
    auto* cls = list.elementClass.getClass();

    if (cls == nullptr)
        return;

    // Clones are added, so the given list keeps its own presets. Equal names are not compared:
    // merging "Soft" into a list that has a "Soft" leaves two.
    if (auto* existing = presets.findValue (zek::ClassObject (cls)))
    {
        for (int i = 0; i < list.presets.getNumElements(); ++i)
            if (auto* preset = list.presets.getTypedElement (i))
                if (auto* copy = preset->clone (nullptr))
                    existing->presets.append (copy, true);

        return;
    }

    if (auto* copy = list.clone (nullptr))
        presets.set (new zek::ClassObject (cls), copy, true);
}

bool ElementPresetLibrary::isEditable() const
{
    // A library with no library file, such as the user's, counts as editable. The cast is there
    // because get() is not const on the weak pointer.
    auto* libraryFile = const_cast<zek::WeakPointer<ElementPresetLibraryFile>&> (file).get();
    return libraryFile == nullptr || libraryFile->editable.getValue() == zek::ActivationState::active;
}

juce::String ElementPresetLibrary::getName() const
{
    // This is the display name. Preset paths use the name variable instead, which variableChanged
    // takes from the folder.
    if (auto* libraryFile = const_cast<zek::WeakPointer<ElementPresetLibraryFile>&> (file).get())
        return libraryFile->getName();

    return userLibraryName;
}

void ElementPresetLibrary::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A folder "Studio" names the library "Studio", and so does "Studio.v2", since the text after
    // the last dot is dropped. A new library file gets its back pointer to this library without a
    // notification.
    zek::NameableObject::variableChanged (variable, changedObject);

    // A list that gained or lost a preset is written at once; stored values write their own file.
    if (&variable == &presets && dynamic_cast<zek::ObjectOwnedVector*> (&changedObject) != nullptr)
        saveAll();
    else if (&variable == &file && file.get() != nullptr)
        file.get()->library.set (this, false);
    else if (&variable == &directory)
        name.set (getFolder().getFileNameWithoutExtension());
}

//==============================================================================
ElementPresetLibraries::ElementPresetLibraries()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &userLibrary, &libraries, &libraryFiles })
        variable->setParent (this);
}

ElementPresetLibraries* ElementPresetLibraries::find()
{
    auto* service = zek::ServiceInterface::getCurrentOfThread();

    // The libraries belong to the user interface service. On the thread of another service, or of
    // none, the result is null, and the selector takes that as having no libraries.
    if (service == nullptr || service->getServiceName() != userInterfaceServiceName)
        return nullptr;

    auto* libraries = dynamic_cast<ElementPresetLibraries*> (service->getServiceObject().findVariableOfClass (getStaticClass()));

    // The user library gets its folder on the first lookup, so callers of find() can read and save
    // in it straight away.
    if (libraries != nullptr && libraries->userLibrary.getFolder() == juce::File())
        libraries->userLibrary.directory.setFile (libraries->getUserDirectory().getChildFile ("user-presets"));

    return libraries;
}

juce::File ElementPresetLibraries::getUserDirectory() const
{
    if (userDirectory != juce::File())
        return userDirectory;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Palvo");
}

void ElementPresetLibraries::setUserDirectory (const juce::File& directory)
{
    userDirectory = directory;
}

ElementPresetLibrary* ElementPresetLibraries::findLibrary (const juce::String& libraryName)
{
    // This lookup knows the user library as "user", whereas preset paths call it "User Presets".
    if (libraryName == "user")
        return &userLibrary;

    for (int i = 0; i < libraries.getNumElements(); ++i)
        if (auto* library = libraries.getTypedElement (i); library->name.get() == libraryName)
            return library;

    return nullptr;
}

void ElementPresetLibraries::rebuildLibraries()
{
    if (! userLibrary.getFolder().isDirectory())
        userLibrary.directory.setFile (isRunningInUserInterface() ? getUserDirectory().getChildFile ("user-presets") : juce::File());

    // The libraries are emptied and refilled without notifications, and observers hear of the
    // finished vector once, from changed() below.
    libraries.clear (false);

    for (int i = 0; i < libraryFiles.getNumSelected(); ++i)
    {
        auto* libraryFile = dynamic_cast<ElementPresetLibraryFile*> (libraryFiles.get (i));

        // The user's own folder may also be among the selected files; it is served by userLibrary
        // and would otherwise be listed twice.
        if (libraryFile == nullptr || libraryFile->nativeFile.getFile() == userLibrary.getFolder())
            continue;

        auto* library = new ElementPresetLibrary (*libraryFile);
        // This lists the folder's file names; the preset files themselves are read when a class is
        // asked for, or by loadAll.
        library->refreshNames();
        libraries.append (library, false);
    }

    libraries.changed();
}

void ElementPresetLibraries::moveBuiltInLibraryToFront()
{
    for (int i = 0; i < libraries.getNumElements(); ++i)
    {
        auto* library = libraries.getTypedElement (i);
        auto* libraryFile = library->file.get();

        // The first built-in library found ends the search: [A, B, built-in] becomes [built-in, A,
        // B], and one already in front stays there.
        if (libraryFile == nullptr || ! libraryFile->isBuiltIn())
            continue;

        if (i > 0)
        {
            // The move changes libraries and so leads back to variableChanged; the flag keeps that
            // from starting another reordering.
            const FlagScope moving (reordering);
            libraries.move (i, 0, true);
        }

        return;
    }
}

void ElementPresetLibraries::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // While loading, the vector keeps the order in which it was saved.
    if (&changedObject == &libraryFiles)
        rebuildLibraries();
    else if (&changedObject == &libraries && ! reordering && ! hasFlag (zek::Object::loading))
        moveBuiltInLibraryToFront();
}

void ElementPresetLibraries::loadAllLibraries (zek::ExecutionContext& context)
{
    for (int i = 0; i < libraries.getNumElements(); ++i)
        libraries.getTypedElement (i)->loadAll (context);
}

void ElementPresetLibraries::saveAllLibraries()
{
    userLibrary.saveAll();

    for (int i = 0; i < libraries.getNumElements(); ++i)
        libraries.getTypedElement (i)->saveAll();
}

bool ElementPresetLibraries::hasPresetsFor (zek::Class* cls)
{
    if (userLibrary.hasPresetsFor (cls))
        return true;

    for (int i = 0; i < libraries.getNumElements(); ++i)
        if (libraries.getTypedElement (i)->hasPresetsFor (cls))
            return true;

    return false;
}

void ElementPresetLibraries::listWithHeadings (zek::Class* cls, juce::StringArray& out)
{
    auto& context = zek::getCurrentExecutionContext();

    auto addLibrary = [&] (ElementPresetLibrary& library, const juce::String& heading)
    {
        // A library without a file for the class adds neither a gap nor a heading. For the others
        // the output is an empty line, the heading and then the names, with the user library last.
        if (! library.hasPresetsFor (cls))
            return;

        out.add ({});
        out.add (heading);
        library.listPresetNames (context, cls, out);
    };

    for (int i = 0; i < libraries.getNumElements(); ++i)
        addLibrary (*libraries.getTypedElement (i), libraries.getTypedElement (i)->name.get());

    addLibrary (userLibrary, userLibraryName);
}

void ElementPresetLibraries::searchPresets (const juce::String& text, std::vector<zek::Preset*>& out, zek::Class* cls)
{
    for (int i = 0; i < libraries.getNumElements(); ++i)
        for (auto& entry : libraries.getTypedElement (i)->presets.getEntries())
            if (auto* list = dynamic_cast<ElementPresets*> (entry.value))
            {
                auto* listClass = list->elementClass.getClass();

                // A list passes when its class is cls or derives from it, so searching for a base
                // class also finds presets of its subclasses. A null cls lifts the filter, also
                // for lists without a class. The lists searched are those already in memory, and
                // the text is compared with case.
                if (cls != nullptr && (listClass == nullptr || ! listClass->inheritsFrom (cls)))
                    continue;

                for (int j = 0; j < list->presets.getNumElements(); ++j)
                    if (auto* preset = list->presets.getTypedElement (j); preset->name.get().contains (text))
                        out.push_back (preset);
            }
}

ElementPresets* ElementPresetLibraries::getUserPresetsFor (ElementPresetSelector& selector)
{
    auto* element = selector.getElement();
    // The list is created when the user has none for this class yet, so null means that the
    // selector has no element.
    return element != nullptr ? userLibrary.getOrCreatePresets (element->getClass()) : nullptr;
}


PALVO_DEFINE_STATIC_CLASS (ElementPreset)
PALVO_DEFINE_STATIC_CLASS (ElementDefaultPreset)
PALVO_DEFINE_STATIC_CLASS (ElementPresets)
PALVO_DEFINE_STATIC_CLASS (ElementPresetSelector)
PALVO_DEFINE_STATIC_CLASS (ElementPresetsMap)
PALVO_DEFINE_STATIC_CLASS (ElementPresetLibrary)
PALVO_DEFINE_STATIC_CLASS (ElementPresetLibraries)

ElementPresetClass::ElementPresetClass()
    : CppClassOf ({ "Preset", false, {}, { ZEK_VARIABLE (ElementPreset, state, "State", false) } })
{
}

// There is nothing to declare, because this preset works from the defaults of the element's
// variables and keeps no state.
ElementDefaultPresetClass::ElementDefaultPresetClass() : CppClassOf ({ "Preset", false, {}, {} }) {}

ElementPresetsClass::ElementPresetsClass()
    : CppClassOf ({ "ObjectPresets", false, {}, { ZEK_VARIABLE (ElementPresets, elementClass, "ClassObject", false) } })
{
}

ElementPresetSelectorClass::ElementPresetSelectorClass()
    : CppClassOf ({ "PresetSelector", false, {},
                    { ZEK_VARIABLE (ElementPresetSelector, libraryName, "String", false),
                      ZEK_VARIABLE (ElementPresetSelector, presetName, "String", false),
                      ZEK_VARIABLE (ElementPresetSelector, defaultPreset, "ElementDefaultPreset", false) } })
{
}

// The base is the same map expression that getPresets looks up, so both speak of one map type and
// must change together.
ElementPresetsMapClass::ElementPresetsMapClass() : CppClassOf ({ "Map({key=ClassObject, value=ElementPresets})", false, {}, {} }) {}

// The library file is held by a weak pointer: the library does not keep it alive and has to cope
// with its disappearance, as isEditable and getName do.
ElementPresetLibraryClass::ElementPresetLibraryClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (ElementPresetLibrary, names, "StringVector", false),
                      ZEK_VARIABLE (ElementPresetLibrary, directory, "NativeDirectory", false),
                      ZEK_VARIABLE (ElementPresetLibrary, file, "WeakPointer(ElementPresetLibraryFile)", false),
                      ZEK_VARIABLE (ElementPresetLibrary, presets, "ElementPresetsMap", false) } })
{
}

// libraryFiles is the source and libraries the result: rebuildLibraries makes the latter anew when
// the selection changes, so entries added to libraries by hand last until then.
ElementPresetLibrariesClass::ElementPresetLibrariesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ElementPresetLibraries, userLibrary, "ElementPresetLibrary", false),
                      ZEK_VARIABLE (ElementPresetLibraries, libraries, "OwnedVector(ElementPresetLibrary)", false),
                      ZEK_VARIABLE (ElementPresetLibraries, libraryFiles, "Selection(ElementPresetLibraryFile)", false) } })
{
}

} // namespace palvo
