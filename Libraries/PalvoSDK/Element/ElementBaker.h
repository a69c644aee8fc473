#pragma once

#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/View.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek { class Task; class ExecutionContext; }

namespace palvo
{

class Document;
class Element;
class FrameInformation;

//==============================================================================
/**
    Bakes an element into a video file: a task renders the element once into a versioned file of the
    document's bake folder, after which a proxy element, when `useProxy` is on, plays that file in
    place of the live element. The baker sits in the baked element's owned-pointer variable "baker".

    Declared variables: `useProxy` (play the baked file instead of the live element) and `bakeFile`
    (the last file made; a saved "lastBakedFile" loads into it). Abstract: a concrete baker makes the
    task (createBakingTask) and the proxy (createLocalElement). Not animatable.

    While a bake runs, the baker observes its task: when the task is canceled or terminated it keeps
    the file made (asking, on a success, whether to delete the previous one unless the proxy is in
    use), deletes it after a failure, and asks whether to keep what a canceled task left. Everything
    runs on the rendering service's thread; the questions wait for the user there.
*/
class ElementBaker : public zek::Object,
                     public zek::View
{
public:
    ElementBaker();
    ~ElementBaker() override;

    zek::Boolean useProxy;
    FileReference bakeFile;

    /** The file the running task produces (none when idle). */
    juce::File bakingFile;
    /** The running task. */
    zek::WeakPointer<zek::Task> bakingTask;
    /** Holds the proxy element as its root; its parent is the baker. */
    LocalElementObjectSpace localSpace;
    /** The outcome of the last bake. */
    zek::SuccessStatus status;

    //==============================================================================
    /** Updates the proxy with the frame when it exists and is active. */
    virtual void updateLocalElement (FrameInformation& frame);
    /** False, with status set, when there is no proxy ("Missing baker local element") or its status is
        an error or a warning; true otherwise. */
    virtual bool checkLocalElementStatus (zek::SuccessStatus& result);
    /** The task that renders the baked element into bakingFile, or null (errorText may say why). */
    virtual zek::Task* createBakingTask (juce::String& errorText) = 0;
    /** The proxy element that plays bakeFile, or null. */
    virtual Element* createLocalElement() = 0;
    /** Told when the proxy is switched on and off. */
    virtual void localElementActivated() {}
    virtual void localElementDeactivated() {}

    //==============================================================================
    /** The element baked: the baker's parent's parent when it is an element. */
    Element* getBakedElement() const;
    /** The baker held by element's owned-pointer variable "baker", or null. */
    static ElementBaker* getElementBaker (const Element& element);

    /** Stops any running bake, reserves the next versioned file and starts a new task there (named
        "Baking of <element> into <baker class>"); null, with the reserved file gone, when no task
        could be made or there is no baked element. */
    zek::Task* startBaking (juce::String& errorText);
    /** Cancels the running task and deletes its partial file, asking nothing. */
    void stopBaking();

    /** Switch the proxy on or off with the baked element (true when there is one to switch on). */
    bool activateProxy();
    void deactivateProxy();
    /** With `useProxy` and a bake file, installs the proxy; unloadProxy removes it. */
    void preloadProxy();
    void unloadProxy();
    /** Installs the proxy element (nothing when there is one or no bake file). */
    void startLocalElement();
    /** Removes the proxy element (nothing when there is none). */
    void stopLocalElement();
    /** Whether bakeFile names a file that resolves in the data tree. */
    bool hasBakeFile();

    //==============================================================================
    /** The bake folder of the document above the baker, made when missing; none (with the creation
        failure reported to context) when it cannot be made, none silently without a document. */
    juce::File prepareBakeDirectory (zek::ExecutionContext& context) const;
    /** The name bake files start with: the baked element's (or its holder's) name, spaces as "_". */
    juce::String makeBaseName() const;
    /** The next versioned file of the bake folder: base name + "_V" + (highest version + 1) + ".mov". */
    juce::File computeOutputFile() const;

    /** The highest version among names of the form base + "_V" + digits (+ anything), 0 for none. */
    static int findHighestVersion (const juce::String& baseName, const juce::StringArray& namesWithoutExtension);

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void detachVariablesFromSpace() override;

    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The task ended (canceled or terminated): handles the files and forgets the task. */
    void finishBaking (const zek::SuccessStatus& taskStatus, bool canceled);
    /** The document that owns the baker, or null. */
    Document* findDocument() const;
    /** The document of the baked element: its parent, or its parent's parent. */
    Document* findBakedElementDocument() const;
    /** The native file that bakeFile designates, or none. */
    juce::File getBakeNativeFile();
    /** Asks, in a box titled title, question with the answers "Delete" and "Keep": true for "Delete". */
    static bool askDeleteOrKeep (const juce::String& title, const juce::String& question);
};

/** The meta-class "ElementBaker". */
class ElementBakerClass : public zek::CppClassOf<ElementBaker, ElementBakerClass>
{ public: ElementBakerClass(); };

} // namespace palvo
