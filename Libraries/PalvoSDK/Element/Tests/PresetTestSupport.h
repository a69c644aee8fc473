#pragma once

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "Zek/Network/History.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo::presettest
{

//==============================================================================
/** An execution context with a scripted user behind it: it answers text questions from a queue
    (an empty queue refuses) and library choices with a set position, and keeps what it was asked
    and told. */
class ScriptedContext : public zek::ExecutionContext
{
public:
    juce::StringArray textAnswers;
    int libraryChoice = 0;

    juce::StringArray asked;        // "<question> [<proposal>]"
    juce::StringArray offered;      // the library choices, joined with "|"
    juce::StringArray reports;      // "warning: ..." and "error: ..."
    juce::StringArray sections;     // the sections open now

    bool askText (const juce::String& question, juce::String& text, const juce::StringArray&) override
    {
        asked.add (question + " [" + text + "]");

        if (textAnswers.isEmpty())
            return false;

        text = textAnswers[0];
        textAnswers.remove (0);
        return true;
    }

    int choosePresetLibrary (const juce::StringArray& names) override
    {
        offered.add (names.joinIntoString ("|"));
        return libraryChoice;
    }

    void enterSection (const juce::String& name) override  { sections.add (name); zek::ExecutionContext::enterSection (name); }
    void leaveSection() override                            { sections.remove (sections.size() - 1); zek::ExecutionContext::leaveSection(); }
    void warning (const juce::String& text) override        { reports.add ("warning: " + text); }
    void error (const juce::String& text) override          { reports.add ("error: " + text); }
};

/** The user-interface service of the tests: its preset libraries, an object space whose changes are
    recorded into its history, and the scripted context. Not started. */
class PresetUserInterface : public zek::Service
{
public:
    PresetUserInterface() : zek::Service ("userinterface")
    {
        presetLibraries.setParent (this);
        space.setParent (this);
        space.setOwnerService (this);
    }

    zek::ExecutionContext& getExecutionContext() noexcept override     { return context; }
    zek::History* getHistory() override                                 { return &history; }

    ElementPresetLibraries presetLibraries;
    zek::ObjectSpace space { "document" };
    zek::History history;
    ScriptedContext context;
};

class PresetUserInterfaceClass : public zek::CppClassOf<PresetUserInterface, PresetUserInterfaceClass>
{
public:
    PresetUserInterfaceClass()
        : CppClassOf ({ "Service", false, {},
                        { ZEK_VARIABLE (PresetUserInterface, presetLibraries, "ElementPresetLibraries", false),
                          ZEK_VARIABLE (PresetUserInterface, space, "ObjectSpace", false) } }) {}
};

/** An element with values of every kind a preset meets: two that presets keep, a read-only count,
    and one excluded from presets. */
class PresetLeaf : public Element
{
public:
    PresetLeaf()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &amount, &title, &count, &secret })
            variable->setParent (this);
    }

    zek::Real amount;
    zek::StringObject title;
    zek::Integer count;
    zek::Real secret;
};

class PresetLeafClass : public zek::CppClassOf<PresetLeaf, PresetLeafClass>
{
public:
    PresetLeafClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (PresetLeaf, amount, "Real", false, { { "default", "1.0" } }),
                          ZEK_VARIABLE (PresetLeaf, title, "String", false),
                          ZEK_VARIABLE (PresetLeaf, count, "Integer", true),
                          ZEK_VARIABLE (PresetLeaf, secret, "Real", false, { { "excludeFromPresets", "true" } }) } }) {}
};

//==============================================================================
/** The element tests' model and rendering service, with a user-interface service made the calling
    thread's own, the test element class, and a private folder for preset libraries (the user
    directory included: the real home is never written). */
class PresetTest : public elementtest::ElementTest
{
protected:
    PresetTest()
    {
        folder.createDirectory();
        libraries().setUserDirectory (folder.getChildFile ("home"));
    }

    ~PresetTest() override
    {
        ui.space.disableTransactions();
        ui.space.clear();
        libraries().libraryFiles.clear (false);
        libraries().libraries.clear (false);
        libraries().userLibrary.presets.clear (false);
        libraryFiles.clear();
        folder.deleteRecursively();
    }

    ElementPresetLibraries& libraries()     { return ui.presetLibraries; }
    ScriptedContext& context()              { return ui.context; }
    zek::Class* leafClass() const           { return zek::findClass ("PresetTestLeaf"); }

    /** The user library's folder. */
    juce::File userFolder() const           { return folder.getChildFile ("home/user-presets"); }

    /** Writes text as the class file of PresetTestLeaf in a folder (made when missing). */
    static void writeClassFile (const juce::File& libraryFolder, const juce::String& text)
    {
        libraryFolder.createDirectory();
        libraryFolder.getChildFile ("PresetTestLeaf.preset").replaceWithText (text);
    }

    /** A class file of PresetTestLeaf holding presets, each "name" and the amount it stores. */
    static juce::String presetFileText (std::initializer_list<std::pair<const char*, double>> presets)
    {
        juce::StringArray items;

        for (auto& [name, amount] : presets)
            items.add (juce::String ("=> 'ElementPreset {name = \"") + name + "\", state = => {amount = " + juce::String (amount, 1) + "}}");

        return "'ElementPresets {presets = {" + items.joinIntoString (", ") + "}, elementClass = \"PresetTestLeaf\"}";
    }

    /** A library folder "<name>.presets" taking part in the libraries, in the order of the calls. */
    ElementPresetLibraryFile& addLibraryFolder (const juce::String& relativePath)
    {
        auto path = folder.getChildFile (relativePath);
        path.createDirectory();
        libraryFiles.push_back (std::make_unique<ElementPresetLibraryFile> (path));
        auto& file = *libraryFiles.back();
        libraries().libraryFiles.add (&file, true, true);
        return file;
    }

    /** A new PresetTestLeaf, the root of the user interface's recorded space. */
    PresetLeaf* makeLeaf()
    {
        auto* leaf = dynamic_cast<PresetLeaf*> (leafClass()->createObject());
        ui.space.setRootObject (leaf, true);
        return leaf;
    }

    const enginetest::ScopedTestClasses presetClasses { "PresetTests",
        { zek::registerClass<PresetUserInterfaceClass> ("PresetUserInterface"),
          zek::registerClass<PresetLeafClass> ("PresetTestLeaf") } };

    const juce::File folder { juce::File::createTempFile ("presets") };
    std::vector<std::unique_ptr<ElementPresetLibraryFile>> libraryFiles;
    PresetUserInterface ui;
    const zek::Service::ScopedCurrent onUserInterface { &ui };
};

} // namespace palvo::presettest
