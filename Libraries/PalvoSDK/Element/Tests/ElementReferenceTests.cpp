/*
 * Checks how references between elements behave, from the address that designates a target (by
 * direct pointer, by owned pointer or by file) to the referencer that shows it as a local copy or
 * as the shared original. Small element, tool, bank and document classes are defined and
 * registered under the names the tests create them by, and the fixture installs a RefTarget as
 * root. A typical test hangs a target and a reference below that root, changes one of them, and
 * looks at the copy, the mirrored variables, the status or the user count. A reference gets its
 * address before it joins the tree, so its effects can be checked as soon as it has been added.
 */
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/VariableAddress.h"

namespace palvo::elementtest
{
namespace
{

/** The element that references point at: children, a held element, an intensity and tools. */
class RefTarget : public AnnotatedElement
{
public:
    // Links the members to this element in the object tree; as plain C++ members they get their
    // parent here and not from a container.
    RefTarget()
    {
        // The list type is spelled out because the members have different types, and a plain
        // braced list could not deduce a common one.
        for (auto* variable : std::initializer_list<zek::Object*> { &children, &held, &documents, &intensity })
            variable->setParent (this);
    }

    zek::ObjectOwnedVector children;
    // Tests point addresses at this slot and not at its content, so the target changes whenever
    // the slot is filled with something else.
    zek::ObjectOwnedPointer held;
    // Holds the documents and data files that tests reference through setFile, which keeps them in
    // the same tree as the references.
    zek::ObjectOwnedVector documents;
    // A plain variable and not an exposed tool: a reference to a RefTarget without tools is
    // expected to find no intensity variable, although this member exists.
    zek::Percentage intensity;
};

/** The reference element of RefTarget: forwards its life cycle to its referencer, and is named by it. */
class ReferenceRefTarget : public AnnotatedElement
{
public:
    ReferenceRefTarget()                            { referencer.setParent (this); }

    ElementReferencer referencer;

    bool preload() override                         { return referencer.preload(); }
    void unload() override                          { referencer.unload(); }
    bool activate() override                        { return referencer.activate(); }
    void deactivate() override                      { referencer.deactivate(); }
    // The two counts are summed, so a rise in either the referenced element or the reference
    // itself raises the total.
    juce::int64 computeChangeCount() override       { return referencer.computeChangeCount() + AnnotatedElement::computeChangeCount(); }
    // Tests create references without a name, so getName shows this text: "[Target]" for a local
    // copy of Target, double brackets for a shared reference. It also means that naming a
    // reference reads its address, which matters for the cycle test.
    juce::String getDefaultName() const override    { return referencer.toString(); }

    // The referencer goes first, so what it shows has been handled by the time the element's own
    // update runs.
    void postUpdate (FrameInformation& frame) override
    {
        referencer.postUpdate (frame);
        AnnotatedElement::postUpdate (frame);
    }

    bool checkStatus (zek::SuccessStatus& result) override
    {
        // The activity is passed as the flag that asks for the file check, so an inactive
        // reference does not request it. When the referencer fails, && skips the base check and
        // the referencer's message stays in the result.
        return referencer.checkStatus (result, isActive()) && AnnotatedElement::checkStatus (result);
    }
};

/** An exposable tool whose exposed object is `level`. */
class RefLevelTool : public ExposableTool
{
public:
    RefLevelTool()                                  { level.setParent (this); }
    zek::Real level;
    // Hands out the member itself and not a copy, so a value written through the exposed object
    // lands in this tool.
    zek::Object* getExposedObject() override        { return &level; }
};

// Describes RefTarget by name: its base class and the members that count as variables. Base and
// variable types are given as strings, so they have to match names known to the class library.
class RefTargetClass : public zek::CppClassOf<RefTarget, RefTargetClass>
{
public:
    RefTargetClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (RefTarget, children, "OwnedVector(Element)", false),
                          ZEK_VARIABLE (RefTarget, held, "OwnedPointer(AnnotatedElement)", false),
                          ZEK_VARIABLE (RefTarget, documents, "OwnedVector(Document)", false),
                          ZEK_VARIABLE (RefTarget, intensity, "Percentage", false) } }) {}
};

// The "Referencer(RefTarget)" variable ties this class to RefTarget, for which findReferenceClass
// is expected to return it. The canShareReferences entry is what sets it apart from
// ReferenceRefLocalOnlyClass; without it the shared variable would not be editable.
class ReferenceRefTargetClass : public zek::CppClassOf<ReferenceRefTarget, ReferenceRefTargetClass>
{
public:
    ReferenceRefTargetClass()
        : CppClassOf ({ "AnnotatedElement", false, { { "canShareReferences", "true" } },
                        { ZEK_VARIABLE (ReferenceRefTarget, referencer, "Referencer(RefTarget)", false) } }) {}
};

class RefLevelToolClass : public zek::CppClassOf<RefLevelTool, RefLevelToolClass>
{
public:
    RefLevelToolClass()
        : CppClassOf ({ "ExposableTool", false, {},
                        { ZEK_VARIABLE (RefLevelTool, level, "Real", false) } }) {}
};

/** An exposable tool whose exposed object is a Percentage, and a bank of tools. */
class RefAmountTool : public ExposableTool
{
public:
    RefAmountTool()                                 { amount.setParent (this); }
    zek::Percentage amount;
    // Exposes a Percentage where RefLevelTool exposes a Real. The tests that look for an intensity
    // use this tool, named "Intensity".
    zek::Object* getExposedObject() override        { return &amount; }
};

class RefToolBank : public Bank
{
public:
    RefToolBank()                                   { entries.setParent (this); }
    zek::OwnedVector<Tool> entries;
    // Gives access to the items through the base class, which is how code that knows just a Bank
    // can walk them, nested banks included.
    zek::ObjectOwnedVector& getEntries() override   { return entries; }
};

class RefAmountToolClass : public zek::CppClassOf<RefAmountTool, RefAmountToolClass>
{
public:
    RefAmountToolClass()
        : CppClassOf ({ "ExposableTool", false, {},
                        { ZEK_VARIABLE (RefAmountTool, amount, "Percentage", false) } }) {}
};

class RefToolBankClass : public zek::CppClassOf<RefToolBank, RefToolBankClass>
{
public:
    RefToolBankClass() : CppClassOf ({ "Bank", false, {}, { ZEK_VARIABLE (RefToolBank, entries, "OwnedVector(Tool)", false) } }) {}
};

/** A class with a reference class that keeps its references local, and one with none of its own. */
class RefLocalOnly : public RefTarget {};
// Inherits the referencer and its forwarding unchanged; the difference from its base lies in the
// metadata of ReferenceRefLocalOnlyClass.
class ReferenceRefLocalOnly : public ReferenceRefTarget {};
class RefDerived : public RefTarget {};

// Names RefTarget as its base, so RefLocalOnly has two candidates for a reference class: its own
// and the one of its base. The tests expect its own to win.
class RefLocalOnlyClass : public zek::CppClassOf<RefLocalOnly, RefLocalOnlyClass>
{ public: RefLocalOnlyClass() : CppClassOf ({ "RefTarget", false, {}, {} }) {} };
// The property list is empty and the base is AnnotatedElement, not ReferenceRefTarget, so
// canShareReferences is not declared along this line of classes as it is for ReferenceRefTarget.
class ReferenceRefLocalOnlyClass : public zek::CppClassOf<ReferenceRefLocalOnly, ReferenceRefLocalOnlyClass>
{ public: ReferenceRefLocalOnlyClass() : CppClassOf ({ "AnnotatedElement", false, {}, { ZEK_VARIABLE (ReferenceRefLocalOnly, referencer, "Referencer(RefLocalOnly)", false) } }) {} };
// No class here declares a "Referencer(RefDerived)", so the search for a reference class has to go
// on to the base, RefTarget.
class RefDerivedClass : public zek::CppClassOf<RefDerived, RefDerivedClass>
{ public: RefDerivedClass() : CppClassOf ({ "RefTarget", false, {}, {} }) {} };

/** A document of RefTarget content and a data file that count how they are read again. */
class RefCountingDocument : public Document
{
public:
    int discards = 0;
    int reloads = 0;
    // Counts the call without passing it on to Document, so the content stays in place and the
    // next local copy can be made from it.
    void discardChanges() override                  { ++discards; }
    // Counts first, then does the normal reload, so the base behaviour is still exercised.
    void reload (bool recursively) override         { ++reloads; Document::reload (recursively); }
};

class RefCountingDataFile : public DataFile
{
public:
    int reloads = 0;
    /** What the file reads from its native file when it loads (none: it loads nothing). */
    std::function<zek::Object*()> readContent;

    void reload (bool recursively) override         { ++reloads; DataFile::reload (recursively); }

    // Runs the callback, if one is set, and makes its result the new root of the content space. It
    // reports success even without a callback, so a file that loads nothing does not count as
    // failed.
    bool load (zek::SuccessStatus&) override
    {
        // An empty std::function compares equal to nullptr, and calling it would throw. The
        // callback has to make a fresh object per call, since each load installs its result as a
        // new root.
        if (readContent != nullptr)
            contentSpace.setRootElement (readContent(), nullptr, LocalElementObjectSpace::Activation::inactive);

        return true;
    }
};

// The base is the parameterized "Document(RefTarget)", which is what lets this document be the
// target of an address for RefTarget.
class RefCountingDocumentClass : public zek::CppClassOf<RefCountingDocument, RefCountingDocumentClass>
{ public: RefCountingDocumentClass() : CppClassOf ({ "Document(RefTarget)", false, {}, {} }) {} };
class RefCountingDataFileClass : public zek::CppClassOf<RefCountingDataFile, RefCountingDataFileClass>
{ public: RefCountingDataFileClass() : CppClassOf ({ "DataFile", false, {}, {} }) {} };

// Pairs each metadata class with its name. The strings must agree with those passed to make,
// create and findClass and with the bases given in the metadata: "RefTarget" here is also the base
// of RefDerived and the parameter in "Referencer(RefTarget)".
std::vector<zek::LibraryRegistration> makeReferenceTestRows()
{
    return { zek::registerClass<RefTargetClass> ("RefTarget"),
             zek::registerClass<ReferenceRefTargetClass> ("ReferenceRefTarget"),
             zek::registerClass<RefLevelToolClass> ("RefLevelTool"),
             zek::registerClass<RefLocalOnlyClass> ("RefLocalOnly"),
             zek::registerClass<ReferenceRefLocalOnlyClass> ("ReferenceRefLocalOnly"),
             zek::registerClass<RefDerivedClass> ("RefDerived"),
             zek::registerClass<RefAmountToolClass> ("RefAmountTool"),
             zek::registerClass<RefToolBankClass> ("RefToolBank"),
             zek::registerClass<RefCountingDocumentClass> ("RefCountingDocument"),
             zek::registerClass<RefCountingDataFileClass> ("RefCountingDataFile") };
}

//==============================================================================
class PalvoSDKElementReferenceTest : public ElementTest
{
protected:
    // Runs after the member initializers, so the test classes are already registered through
    // referenceClasses when the root is made by name.
    PalvoSDKElementReferenceTest()
    {
        root = install (make<RefTarget> ("RefTarget", "Root"));
    }

    // Clears the data space in the destructor body, which runs before the members are destroyed.
    // The elements thus go away while their classes are still registered.
    ~PalvoSDKElementReferenceTest() override
    {
        service.dataSpace.clear();
    }

    // Appends a new named target to the parent's children. The parent's vector keeps it, so the
    // returned pointer is valid until the target is removed from there.
    RefTarget* addTarget (RefTarget& parent, const juce::String& name)
    {
        auto* target = make<RefTarget> ("RefTarget", name);
        parent.children.append (target, true);
        return target;
    }

    // Lets the caller fill in the referencer before the reference joins the tree, so that it
    // arrives with its target and its mode known. Appending first would bring in a reference that
    // designates nothing yet.
    ReferenceRefTarget* addReference (RefTarget& parent, const std::function<void (ElementReferencer&)>& address)
    {
        auto* reference = make<ReferenceRefTarget> ("ReferenceRefTarget");
        address (reference->referencer);
        parent.children.append (reference, true);
        return reference;
    }

    /** A document of RefTarget content, kept in the root's list of documents. */
    Document* addDocument (const juce::String& contentName)
    {
        // Created through its class name because the content type is a parameter of the name, not
        // of the C++ type.
        auto* document = dynamic_cast<Document*> (zek::findClass ("Document(RefTarget)")->createObject());
        document->content.set (make<RefTarget> ("RefTarget", contentName), true);
        root->documents.append (document, true);
        return document;
    }

    // Sets the value and the exposure before the tool is appended. References that already watch
    // the element therefore see a tool with exposed = false as hidden from the start.
    static RefLevelTool* addLevelTool (AnnotatedElement& element, const juce::String& name, double level, bool exposed = true)
    {
        auto* tool = make<RefLevelTool> ("RefLevelTool", name);
        tool->level.setValue (level);
        tool->expose.setValue (exposed);
        element.tools.append (tool, true);
        return tool;
    }

    // Lists the identifiers in the order of the vector; the tests compare whole lists, so a
    // changed order fails them as much as a missing name.
    static juce::StringArray dynamicVariableNames (ElementReferencer& referencer)
    {
        juce::StringArray names;

        for (int i = 0; i < referencer.dynamicVariables.getNumElements(); ++i)
            names.add (referencer.dynamicVariables.getTypedElement (i)->getIdentifier());

        return names;
    }

    // Counts report lines that contain the text, one per line however often it occurs in it. Tests
    // use it to check that a problem met in several frames is reported once.
    int countReports (const juce::String& text) const
    {
        int count = 0;

        for (auto& line : reports)
            if (line.contains (text))
                ++count;

        return count;
    }

    // A member, not a local, so that the registration spans the whole test: it is made before the
    // constructor body and released after the destructor body.
    const enginetest::ScopedTestClasses referenceClasses { "ElementReferenceTests", makeReferenceTestRows() };
    RefTarget* root = nullptr;
};

using PalvoSDKElementAddressTest = PalvoSDKElementReferenceTest;

//==============================================================================
TEST_F (PalvoSDKElementAddressTest, EachSetterMakesItsLocationDesignateTheTargetAndClearsTheOthers)
{
    auto* first = addTarget (*root, "First");
    auto* second = addTarget (*root, "Second");
    auto created = create ("ElementAddress(RefTarget)");
    auto& address = dynamic_cast<ElementAddress&> (*created);

    address.setDirectPointer (first);
    EXPECT_EQ (address.getTarget(), first);
    EXPECT_EQ (address.location.getValue(), ElementReferenceLocation::internalDirect);

    // Empties the pointer without going through the setter. The location stays internalDirect, and
    // an address with no pointee describes itself as detached.
    address.directPointer.set (nullptr, true);
    EXPECT_EQ (address.getTarget(), nullptr);
    EXPECT_EQ (address.toString(), "<detached>");

    // No such file is needed: the setter just records the path, and the text form is its last
    // part, here without "Scenes/".
    address.setFilePath ("Scenes/Some Scene.scene");
    EXPECT_EQ (address.location.getValue(), ElementReferenceLocation::external);
    EXPECT_EQ (address.toString(), "Some Scene.scene");

    // An owned pointer follows its pointee at once; a plain element is no target.
    address.setElementPointer (&first->held);
    // The path set above must be gone now, which shows that one setter clears what another stored.
    // The slot is still empty, so there is no target yet.
    EXPECT_EQ (address.location.getValue(), ElementReferenceLocation::internalIndirect);
    EXPECT_EQ (address.file.getPath(), "");
    EXPECT_EQ (address.getTarget(), nullptr);

    first->held.set (make<RefTarget> ("RefTarget", "Held"), true);
    EXPECT_EQ (address.getTarget(), first->held.get());
    EXPECT_EQ (address.toString(), "Held");

    first->held.set (make<ElementTestLeaf> ("ElementTestLeaf", "Plain"), true);
    EXPECT_EQ (address.getTarget(), nullptr);

    // A pointee that goes away leaves no target behind.
    address.setDirectPointer (second);
    // The address does not own its pointee. It has to notice the removal from the children that
    // follows, or getTarget would return a dangling pointer.
    EXPECT_EQ (address.getTarget(), second);
    root->children.remove (second, true);
    EXPECT_EQ (address.getTarget(), nullptr);
}

TEST_F (PalvoSDKElementAddressTest, EditabilityFollowsTheLocation)
{
    auto created = create ("ElementAddress(RefTarget)");
    auto& address = dynamic_cast<ElementAddress&> (*created);
    zek::IgnoreVariableDependenciesDeclarator ignore;

    // Expected answers per location: the element pointer is editable just for internalIndirect and
    // the file just for external. The resolved target is read-only in all three rows, and the
    // direct pointer is editable in all three.
    struct Row { int location; bool elementPointer, file; };

    for (auto row : { Row { ElementReferenceLocation::internalIndirect, true, false },
                      Row { ElementReferenceLocation::internalDirect, false, false },
                      Row { ElementReferenceLocation::external, false, true } })
    {
        // The location is set directly and not through a setter, so pointers and path stay empty
        // and the answers depend on the location alone.
        address.location.setValue (row.location);
        EXPECT_EQ (address.isVariableEditable (address.elementPointer, ignore), row.elementPointer) << row.location;
        EXPECT_EQ (address.isVariableEditable (address.file, ignore), row.file) << row.location;
        EXPECT_FALSE (address.isVariableEditable (address.target, ignore)) << row.location;
        EXPECT_TRUE (address.isVariableEditable (address.directPointer, ignore)) << row.location;
    }
}

TEST_F (PalvoSDKElementAddressTest, OlderDocumentsLoadInTheirCurrentForm)
{
    auto* document = addDocument ("Content");

    auto source = create ("ElementAddress(RefTarget)");
    dynamic_cast<ElementAddress&> (*source).setElementPointer (&document->content);
    // With false as the second argument the export includes default values, so the variables that
    // are rewritten below are present in the state.
    auto stored = zek::Object::exportState (*source, false, true);
    auto pointer = zek::makeState (*stored->findVariableValue ("elementPointer"));
    // Makes sure that index 2 really holds the member name before it is overwritten; otherwise the
    // test could change another part of the pointer and prove nothing.
    ASSERT_EQ (pointer->getNumVariables(), 3);
    ASSERT_EQ (pointer->getVariableValue (2)->getString(), "content");
    pointer->setVariableValue (2, zek::makeState ("value"));
    stored->setVariableValue (stored->indexOfVariable ("elementPointer"), pointer);
    // Together with "value" for the member name, "internal" for the location makes the state look
    // like an older document. Loading has to turn them into ".content" and internalIndirect.
    stored->setVariableValue (stored->indexOfVariable ("location"), zek::makeState ("internal"));

    auto file = zek::makeState (*stored->findVariableValue ("file"));
    file->setVariableValue (file->indexOfVariable ("path"), zek::makeState ("Standard Pack/Bank/Surface Renderer/Diffuse.3dr"));
    stored->setVariableValue (stored->indexOfVariable ("file"), file);

    auto loaded = create ("ElementAddress(RefTarget)");
    auto& address = dynamic_cast<ElementAddress&> (*loaded);
    // Starts from a location other than the expected one, so finding internalIndirect afterwards
    // proves that loading set it.
    address.location.setValue (ElementReferenceLocation::external);
    ASSERT_TRUE (zek::loadObjectFromState (address, service.getExecutionContext(), stored, false));

    EXPECT_EQ (address.location.getValue(), ElementReferenceLocation::internalIndirect);
    EXPECT_TRUE (address.elementPointer.getAddress().toString().endsWith (".content")) << address.elementPointer.getAddress().toString();
    EXPECT_EQ (address.file.getPath(), "Standard Pack/Modules/Renderer/Surface/Diffuse.3dr");

    // A path beyond any real one is refused.
    file->setVariableValue (file->indexOfVariable ("path"), zek::makeState (juce::String::repeatedString ("a/", ElementAddress::maxStoredPathLength)));
    // The stored state still refers to the same file state, so the edit above reaches this load
    // without being put back. Repeating "a/" maxStoredPathLength times gives twice as many
    // characters as that number. The refused load must leave the earlier path in place, as the
    // next check shows.
    EXPECT_FALSE (zek::loadObjectFromState (address, service.getExecutionContext(), stored, false));
    EXPECT_EQ (address.file.getPath(), "Standard Pack/Modules/Renderer/Surface/Diffuse.3dr");
}

TEST_F (PalvoSDKElementAddressTest, LegacyPackPathsEndUnderModulesRenderer)
{
    // Pairs of stored and expected path. "Bank/Point Renderer" becomes "Modules/Renderer/Point",
    // and "Presets/3D/Renderer/Surface" becomes "Modules/Renderer/Surface", losing its 3D level. A
    // folder such as Mine, which is none of Point, Line or Surface, keeps its name. The last row
    // has the old layout in another pack and must come back unchanged.
    const std::pair<const char*, const char*> rows[] = {
        { "Standard Pack/Bank/Point Renderer/Simple Points.3dr", "Standard Pack/Modules/Renderer/Point/Simple Points.3dr" },
        { "Standard Pack/Presets/3D/Renderer/Surface/Diffuse.3dr", "Standard Pack/Modules/Renderer/Surface/Diffuse.3dr" },
        { "Standard Pack/Bank/Line Renderer/Wireframe.3dr", "Standard Pack/Modules/Renderer/Line/Wireframe.3dr" },
        { "Standard Pack/Modules/3D/Renderer/Mine/Glow.3dr", "Standard Pack/Modules/Renderer/Mine/Glow.3dr" },
        { "Other Pack/Bank/Surface Renderer/Diffuse.3dr", "Other Pack/Bank/Surface Renderer/Diffuse.3dr" },
    };

    for (auto& [stored, current] : rows)
        EXPECT_EQ (ElementAddress::upgradeLegacyPackPath (stored), current) << stored;
}

TEST_F (PalvoSDKElementAddressTest, AnExportWithoutDefaultsWritesOnlyThePointerOfItsLocation)
{
    auto* target = addTarget (*root, "Direct");
    auto created = create ("ElementAddress(RefTarget)");
    auto& address = dynamic_cast<ElementAddress&> (*created);
    // The fields are filled one by one because each setter clears the others, and here the element
    // pointer, the direct pointer and the path have to be set at the same time.
    address.elementPointer.set (&target->held, true);
    address.location.setValue (ElementReferenceLocation::internalDirect);
    address.directPointer.set (target, true);
    address.file.setPath ("Kept.scene");

    // The location is internalDirect, so the element pointer and the file are left out although
    // both hold values that are not their defaults. They are not lost for good: the full export
    // below still writes them.
    auto stored = zek::Object::exportState (address, true, true);
    EXPECT_NE (stored->findVariableValue ("directPointer"), nullptr);
    EXPECT_EQ (stored->findVariableValue ("elementPointer"), nullptr);
    EXPECT_EQ (stored->findVariableValue ("file"), nullptr);

    auto full = zek::Object::exportState (address, false, true);
    EXPECT_NE (full->findVariableValue ("elementPointer"), nullptr);
    EXPECT_NE (full->findVariableValue ("file"), nullptr);
}

TEST_F (PalvoSDKElementAddressTest, AnAddressIntoASharedElementIsNamedByItAndACycleIsCut)
{
    auto* shared = make<SharedElement> ("SharedElement(RefTarget)");
    ASSERT_NE (shared, nullptr);
    root->tools.append (shared, true);
    // The slot itself is the address's goal; its content is exchanged twice below while this
    // pointer stays the same.
    auto* content = &shared->content;

    auto created = create ("ElementAddress(RefTarget)");
    auto& address = dynamic_cast<ElementAddress&> (*created);
    content->set (make<RefTarget> ("RefTarget", "Kept"), true);
    address.setElementPointer (content);
    EXPECT_EQ (address.toString(), "Kept");

    // The content is a reference into the shared element itself: its name leads back to the address.
    auto* reference = make<ReferenceRefTarget> ("ReferenceRefTarget");
    // The slot still holds "Kept" at this point. The loop closes when the reference is put into
    // the slot: the address asks the slot's content for its name, the unnamed reference asks its
    // referencer, and that asks this address again.
    reference->referencer.address.setElementPointer (content);
    content->set (reference, true);
    EXPECT_EQ (reference->referencer.address.toString(), "[CYCLE ERROR]");
}

//==============================================================================
TEST_F (PalvoSDKElementReferenceTest, ALocalReferenceShowsItsOwnCopyAndRebuildsItOnReload)
{
    auto* target = addTarget (*root, "Target");
    // The shared flag is left alone, so the reference works in local mode and makes a copy of its
    // own.
    auto* reference = addReference (*root, [target] (ElementReferencer& r) { r.address.setDirectPointer (target); });
    auto& referencer = reference->referencer;

    auto* copy = referencer.getLocalInstance();
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, target);
    EXPECT_EQ (copy->getName(), "Target");
    EXPECT_TRUE (copy->isActive());
    EXPECT_EQ (reference->getName(), "[Target]");

    runFrame();
    // The copy is not among the root's children, so having been updated in the current frame shows
    // that the reference passes its updates on.
    EXPECT_EQ (copy->getLastUpdateFrame(), (int) engine->renderingContext.frameInformation.number.getValue());

    reference->referencer.reloadInstance.trig();
    // The earlier copy may be destroyed by now and must not be used. The new pointer is not
    // compared with the old one either, as a new object can be placed at a freed address.
    auto* rebuilt = referencer.getLocalInstance();
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_NE (rebuilt, target);
    EXPECT_EQ (rebuilt->getName(), "Target");
    EXPECT_TRUE (rebuilt->isActive());

    // A new target replaces the copy at once.
    auto* other = addTarget (*root, "Other");
    referencer.address.setDirectPointer (other);
    ASSERT_NE (referencer.getLocalInstance(), nullptr);
    EXPECT_EQ (referencer.getLocalInstance()->getName(), "Other");
    EXPECT_EQ (reference->getName(), "[Other]");
}

TEST_F (PalvoSDKElementReferenceTest, ADataFileIsReferencedByItsContentWhenThatIsAnAnnotatedElement)
{
    auto* file = new RefCountingDataFile();
    root->documents.append (file, true);
    auto* content = make<RefTarget> ("RefTarget", "Data content");
    file->contentSpace.setRootElement (content, nullptr, LocalElementObjectSpace::Activation::inactive);
    // Needed for the reload below: it returns a new element with the same name, so that the
    // rebuilt copy has content to be made from.
    file->readContent = [this] () -> zek::Object* { return make<RefTarget> ("RefTarget", "Data content"); };

    auto* reference = addReference (*root, [file] (ElementReferencer& r) { r.address.setFile (file); });
    auto& referencer = reference->referencer;
    EXPECT_EQ (referencer.address.getTarget(), content);
    ASSERT_NE (referencer.getLocalInstance(), nullptr);
    EXPECT_EQ (referencer.getLocalInstance()->getName(), "Data content");

    // Reloading the copy reads the file again.
    referencer.reloadInstance.trig();
    // The reload replaced the root of the content space, so the content pointer from above is
    // stale until it is assigned again further down.
    EXPECT_EQ (file->reloads, 1);
    ASSERT_NE (referencer.getLocalInstance(), nullptr);

    // Content that is no annotated element, or none, designates nothing.
    file->contentSpace.clearLocalSpace();
    // A Real is a valid root of the space but no annotated element, so the address must refuse it
    // and not hold a pointer of the wrong kind.
    file->contentSpace.setRootElement (new zek::Real(), nullptr);
    // After each change of the content the test asks for the address to be resolved again before
    // it looks at the target.
    referencer.address.resolveTarget();
    EXPECT_EQ (referencer.address.getTarget(), nullptr);

    file->contentSpace.clearLocalSpace();
    content = make<RefTarget> ("RefTarget", "Read again");
    file->contentSpace.setRootElement (content, nullptr, LocalElementObjectSpace::Activation::inactive);
    referencer.address.resolveTarget();
    EXPECT_EQ (referencer.address.getTarget(), content);

    file->contentSpace.clearLocalSpace();
    referencer.address.resolveTarget();
    EXPECT_EQ (referencer.address.getTarget(), nullptr);
}

TEST_F (PalvoSDKElementReferenceTest, ReloadingACopyDiscardsTheEditsOfADocumentNobodyShowsAndReadsOneInUseAgain)
{
    auto* document = dynamic_cast<RefCountingDocument*> (zek::findClass ("RefCountingDocument")->createObject());
    ASSERT_NE (document, nullptr);
    document->content.set (make<RefTarget> ("RefTarget", "Edited"), true);
    root->documents.append (document, true);

    auto* reference = addReference (*root, [document] (ElementReferencer& r) { r.address.setFile (document); });
    auto& referencer = reference->referencer;
    ASSERT_NE (referencer.getLocalInstance(), nullptr);
    // The baseline for the two cases: with zero users a reload may throw the document's edits
    // away, with one or more it may not.
    ASSERT_EQ (document->numGraphicsUsers.getValue(), 0) << "a local copy does not show the document";

    referencer.reloadInstance.trig();
    // One discard and no reload: with nobody showing the document, the copy is rebuilt after
    // dropping its edits, without a call to reload.
    EXPECT_EQ (document->discards, 1);
    EXPECT_EQ (document->reloads, 0);
    EXPECT_NE (referencer.getLocalInstance(), nullptr);

    // Shown elsewhere, the document keeps its edits for those who show it.
    document->addGraphicsUser();
    referencer.reloadInstance.trig();
    // The discard count stays at 1 from the first round, and this time the reload count goes up
    // instead.
    EXPECT_EQ (document->discards, 1);
    EXPECT_EQ (document->reloads, 1);
    // Balances addGraphicsUser, so the count is back at zero before the document is torn down.
    document->removeGraphicsUser();
}

TEST_F (PalvoSDKElementReferenceTest, AReferenceToAnAncestorMakesNoCopy)
{
    auto* target = addTarget (*root, "Outer");
    // The reference sits among the children of its own target. A copy of the target would contain
    // a copy of the reference, which would need a copy in turn, without end.
    auto* reference = addReference (*target, [target] (ElementReferencer& r) { r.address.setDirectPointer (target); });

    EXPECT_EQ (reference->referencer.getLocalInstance(), nullptr);
    // The refusal shows up in the status and the reports after a frame has run, and the frame must
    // not lead to a copy either.
    runFrame();
    EXPECT_EQ (reference->referencer.getLocalInstance(), nullptr);
    EXPECT_EQ (reference->status.getMessage(), "Cannot reference an ancestor of this");
    EXPECT_EQ (countReports ("Cannot reference an ancestor of this"), 1);
}

TEST_F (PalvoSDKElementReferenceTest, ASharedReferenceInsideItsOwnTargetReportsTheCycleOnce)
{
    auto* target = make<RefTarget> ("RefTarget", "Loop");
    // The target is placed in the root's held slot and the reference below it points at that slot,
    // so following the reference leads back to the element that contains it.
    root->held.set (target, true);
    auto* reference = addReference (*target, [this] (ElementReferencer& r)
    {
        r.shared.setValue (true);
        r.address.setElementPointer (&root->held);
    });

    // Resolving the address works in spite of the loop; it is the use of the target that is
    // guarded. The count checked next must exceed 1, the value a referencer gives while it has no
    // element in use.
    EXPECT_EQ (reference->referencer.address.getTarget(), target);

    // The outer access goes on; the inner one, reached through the target, finds nothing.
    EXPECT_GT (reference->referencer.computeChangeCount(), 1);
    // The first call succeeds and stays open. The second stands for an access that comes back
    // through the target while the first is under way, so it gets null and the recursion ends
    // there.
    EXPECT_EQ (reference->referencer.acquireReferencedElement (true), target);
    EXPECT_EQ (reference->referencer.acquireReferencedElement (true), nullptr);
    // One release for the one successful acquire; the call that returned null left nothing to
    // release.
    reference->referencer.releaseReferencedElement();

    // The loop is met in several frames, yet it must be reported a single time and not flood the
    // reports.
    runFrame();
    runFrame();
    runFrame();
    EXPECT_EQ (countReports ("Cyclic reference dependencies"), 1);
}

TEST_F (PalvoSDKElementReferenceTest, SharedReferencesKeepTheirDocumentInUseUntilTheLastGoes)
{
    auto* document = addDocument ("Shown");
    auto* content = dynamic_cast<RefTarget*> (document->content.get());
    // The mode is set before the address, so the file is not designated while the referencer is
    // still in local mode.
    const auto setShared = [document] (ElementReferencer& r)
    {
        r.shared.setValue (true);
        r.address.setFile (document);
    };

    auto* first = addReference (*root, setShared);
    auto* second = addReference (*root, setShared);

    EXPECT_EQ (first->referencer.address.getTarget(), content);
    EXPECT_EQ (first->referencer.getLocalInstance(), nullptr);
    // Counts references, not active ones: the number stays tied to the references' presence in the
    // tree, while activation is checked separately below.
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 2);
    EXPECT_EQ (content->activation.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (first->getName().startsWith ("[[") && first->getName().endsWith ("]]"));

    // Switched off, a reference still uses the document: only the last user switches the target off.
    first->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (first->isActive());
    EXPECT_EQ (content->activation.getValue(), zek::ActivationState::active);

    // Removing the inactive reference lowers the count from 2 to 1, and the target stays active on
    // account of the second one.
    root->children.remove (first, true);
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (content->activation.getValue(), zek::ActivationState::active);

    // The second reference is now the one user left, so switching it off switches the target off.
    // The count falls to zero later, when the reference is removed.
    second->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (content->activation.getValue(), zek::ActivationState::inactive);

    root->children.remove (second, true);
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 0);
}

TEST_F (PalvoSDKElementReferenceTest, ExposedToolsOfTheTargetBecomeDynamicVariablesOfEveryReference)
{
    auto* target = addTarget (*root, "Exposing");
    const auto direct = [target] (ElementReferencer& r) { r.address.setDirectPointer (target); };
    auto* first = addReference (*root, direct);
    auto* second = addReference (*root, direct);

    // The target has no tools yet. Its own intensity member is not mirrored, as just exposed tools
    // count.
    EXPECT_TRUE (dynamicVariableNames (first->referencer).isEmpty());
    EXPECT_EQ (first->referencer.findIntensityVariable(), nullptr);

    // Both references exist already, so this checks that they follow later changes of the target
    // and do not read its tools just once.
    addLevelTool (*target, "Gain", 0.25);
    addLevelTool (*target, "Hidden", 0.5, false);
    EXPECT_EQ (dynamicVariableNames (first->referencer), juce::StringArray ({ "Gain" }));
    EXPECT_EQ (dynamicVariableNames (second->referencer), juce::StringArray ({ "Gain" }));

    // Each reference drives its own copy (rebuilt to hold the new tool) with its own value; the
    // target keeps its own.
    first->referencer.reloadInstance.trig();
    runFrame();
    auto* variable = first->referencer.dynamicVariables.getTypedElement (0);
    auto* value = dynamic_cast<zek::Real*> (variable->getValue());
    ASSERT_NE (value, nullptr);
    // The mirrored value starts from the tool's own value, here 0.25.
    EXPECT_DOUBLE_EQ (value->getValue(), 0.25);
    // No frame is run between this write and the check of the copy, so the value has to be passed
    // on at once.
    value->setValue (0.75);

    auto* copy = dynamic_cast<AnnotatedElement*> (first->referencer.getLocalInstance());
    ASSERT_NE (copy, nullptr);
    auto* copiedTool = dynamic_cast<RefLevelTool*> (copy->findToolByName ("Gain"));
    ASSERT_NE (copiedTool, nullptr);
    EXPECT_DOUBLE_EQ (copiedTool->level.getValue(), 0.75);
    EXPECT_DOUBLE_EQ (dynamic_cast<RefLevelTool*> (target->findToolByName ("Gain"))->level.getValue(), 0.25);

    // Index 0 is Gain. Hidden stays in the target, but it is not exposed, so the list of mirrored
    // names becomes empty.
    target->tools.removeAt (0, true);
    EXPECT_TRUE (dynamicVariableNames (first->referencer).isEmpty());
}

TEST_F (PalvoSDKElementReferenceTest, BankItemsAreMirroredAndAnIntensityAmongThemIsTheReferencesIntensity)
{
    auto* target = addTarget (*root, "Banked");
    auto* bank = make<RefToolBank> ("RefToolBank", "Bank");
    auto* inner = make<RefToolBank> ("RefToolBank", "Inner");
    auto* intensity = make<RefAmountTool> ("RefAmountTool", "Intensity");
    auto* switchedOff = make<RefAmountTool> ("RefAmountTool", "Off");
    // Switched off before it joins the bank; an inactive item is expected to be missing from the
    // mirrored names although the tool is in place.
    switchedOff->activation.setValue (zek::ActivationState::inactive);
    // The intensity lies two banks deep, so it is found just if banks inside banks are searched as
    // well.
    inner->entries.append (intensity, true);
    bank->entries.append (inner, true);
    bank->entries.append (switchedOff, true);
    target->tools.append (bank, true);
    addLevelTool (*target, "Gain", 0.5);

    auto* reference = addReference (*root, [target] (ElementReferencer& r) { r.address.setDirectPointer (target); });
    auto& referencer = reference->referencer;
    // The items stand where their bank stands: Intensity from the inner bank comes before Gain,
    // which was added to the target after the bank.
    EXPECT_EQ (dynamicVariableNames (referencer), juce::StringArray ({ "Intensity", "Gain" }));

    auto* found = dynamic_cast<zek::Percentage*> (referencer.findIntensityVariable());
    ASSERT_NE (found, nullptr);
    // The intensity is the reference's own mirrored value, not the tool's amount in the target, so
    // changing it leaves the target alone.
    EXPECT_EQ (found, referencer.dynamicVariables.getTypedElement (0)->getValue());
    EXPECT_EQ (referencer.findCueTransport(), nullptr);

    // A new item of a bank is declared too.
    bank->entries.append (make<RefAmountTool> ("RefAmountTool", "Late"), true);
    // Late was added last but is listed before Gain: the order follows the place in the tools, and
    // the bank precedes Gain. Off is still left out between them.
    EXPECT_EQ (dynamicVariableNames (referencer), juce::StringArray ({ "Intensity", "Late", "Gain" }));
}

TEST_F (PalvoSDKElementReferenceTest, ExposedParametersOfABankAreMirroredWithTheirValues)
{
    auto* target = addTarget (*root, "Parametered");
    auto* bank = make<ParameterBank> ("ParameterBank", "Parameters");
    auto* intensity = make<Parameter> ("Parameter(Percentage)", "Intensity");
    auto* hidden = make<Parameter> ("Parameter(Percentage)", "Hidden");
    ASSERT_TRUE (bank != nullptr && intensity != nullptr && hidden != nullptr);
    // The value is set before the parameter is appended, so the mirrored variable can start from
    // 0.25.
    dynamic_cast<zek::Percentage&> (*intensity->getValue()).setValue (0.25);
    hidden->expose.setValue (false);
    bank->parameters.append (intensity, true);
    bank->parameters.append (hidden, true);
    target->tools.append (bank, true);

    auto* reference = addReference (*root, [target] (ElementReferencer& r) { r.address.setDirectPointer (target); });
    auto& referencer = reference->referencer;
    ASSERT_EQ (dynamicVariableNames (referencer), juce::StringArray ({ "Intensity" }));
    auto* variable = referencer.dynamicVariables.getTypedElement (0);
    // Goes from a mirrored variable back to what it stands for inside a given element; with the
    // target passed in, that is the original parameter's value.
    EXPECT_EQ (ElementReferencer::findExposedObject (*variable, *target), intensity->getValue());

    // The reference's own value starts from the parameter's and drives its copy's parameter.
    auto* own = dynamic_cast<zek::Percentage*> (referencer.findIntensityVariable());
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (own, variable->getValue());
    EXPECT_DOUBLE_EQ (own->getValue(), 0.25);
    own->setValue (0.5);
    auto* copy = dynamic_cast<AnnotatedElement*> (referencer.getLocalInstance());
    ASSERT_NE (copy, nullptr);
    auto* copiedBank = dynamic_cast<ParameterBank*> (copy->findToolByName ("Parameters"));
    ASSERT_NE (copiedBank, nullptr);
    // The copy holds both parameters: an unexposed one is copied like the rest and is just not
    // mirrored.
    ASSERT_EQ (copiedBank->parameters.getNumElements(), 2);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Percentage&> (*copiedBank->parameters.getTypedElement (0)->getValue()).getValue(), 0.5);
    // The write of 0.5 reached the copy; the original must still be at 0.25, or references to the
    // same target would influence one another.
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Percentage&> (*intensity->getValue()).getValue(), 0.25);

    // Removes Intensity, so Hidden is the one parameter left and there is nothing to mirror.
    bank->parameters.removeAt (0, true);
    EXPECT_TRUE (dynamicVariableNames (referencer).isEmpty());
}

TEST_F (PalvoSDKElementReferenceTest, AnExposedElementOfALocalCopyShowsTheReferencesOwnElement)
{
    auto* target = addTarget (*root, "Slotted");
    auto* slot = make<SharedElement> ("SharedElement(RefTarget)", "Slot");
    ASSERT_NE (slot, nullptr);
    slot->content.set (make<RefTarget> ("RefTarget", "Inside"), true);
    target->tools.append (slot, true);

    auto* reference = addReference (*root, [target] (ElementReferencer& r) { r.address.setDirectPointer (target); });
    auto& referencer = reference->referencer;
    ASSERT_EQ (dynamicVariableNames (referencer), juce::StringArray ({ "Slot" }));
    // What the slot exposes is an owned pointer and not a number, so the reference's own variable
    // is a pointer that can hold an element.
    auto* own = dynamic_cast<zek::ObjectOwnedPointer*> (referencer.dynamicVariables.getTypedElement (0)->getValue());
    ASSERT_NE (own, nullptr);

    auto* copy = dynamic_cast<AnnotatedElement*> (referencer.getLocalInstance());
    ASSERT_NE (copy, nullptr);
    auto* copiedSlot = dynamic_cast<SharedElement*> (copy->findToolByName ("Slot"));
    ASSERT_NE (copiedSlot, nullptr);

    // The copy's slot holds a shared reference to what this reference's own variable holds.
    auto* shown = dynamic_cast<ReferenceRefTarget*> (copiedSlot->content.get());
    ASSERT_NE (shown, nullptr);
    // Shared, so the slot shows the very element that the reference's variable holds and makes no
    // second copy of it.
    EXPECT_TRUE (shown->referencer.shared.getValue());
    EXPECT_EQ (shown->referencer.address.elementPointer.get(), own);
    // The original slot still holds its RefTarget; the replacement by a reference happens in the
    // copy alone.
    EXPECT_NE (dynamic_cast<RefTarget*> (slot->content.get()), nullptr);
}

TEST_F (PalvoSDKElementReferenceTest, ASharedReferenceWithParametersWarnsThatTheyAreShared)
{
    auto* target = addTarget (*root, "Common");
    addLevelTool (*target, "Gain", 0.25);
    auto* reference = addReference (*root, [target] (ElementReferencer& r)
    {
        r.shared.setValue (true);
        r.address.setDirectPointer (target);
    });

    ASSERT_EQ (dynamicVariableNames (reference->referencer), juce::StringArray ({ "Gain" }));
    runFrame();
    // A warning and not an error: the reference still works, but a shared reference has no copy of
    // its own to keep parameter values apart.
    EXPECT_EQ (reference->status.getState(), zek::SuccessState::warning);
    EXPECT_EQ (reference->status.getMessage(), "Parameters are shared across all shared references");
}

TEST_F (PalvoSDKElementReferenceTest, StatusNamesWhatTheAddressLacks)
{
    // One way to leave an address incomplete, whether the file is looked for, and the message
    // expected for it.
    struct Row { std::function<void (ElementAddress&)> set; bool checkFile; const char* message; };
    auto* target = addTarget (*root, "T");

    // Just the missing file needs the file check; the other rows fail on the address itself. The
    // last row sets a valid pointer and then clears the resolved target behind it, to get a
    // pointer and a target that disagree.
    const Row rows[] = {
        { [] (ElementAddress& a) { a.setFilePath ({}); }, false, "No selected file" },
        { [] (ElementAddress& a) { a.setFilePath ("Missing.scene"); }, true, "Could not find file Missing.scene" },
        { [] (ElementAddress& a) { a.setElementPointer (nullptr); }, false, "Unspecified reference" },
        { [] (ElementAddress& a) { a.setDirectPointer (nullptr); }, false, "No direct pointer!" },
        { [target] (ElementAddress& a) { a.setDirectPointer (target); a.target.set (nullptr, false); }, false, "Direct pointer not propagated!" },
    };

    for (auto& row : rows)
    {
        // A new referencer per row, so no setting from an earlier row can hide or cause a message.
        auto created = create ("Referencer(RefTarget)");
        auto& referencer = dynamic_cast<ElementReferencer&> (*created);
        row.set (referencer.address);
        zek::SuccessStatus status;
        EXPECT_FALSE (referencer.checkStatus (status, row.checkFile)) << row.message;
        EXPECT_EQ (status.getMessage(), row.message);
        EXPECT_EQ (status.getState(), zek::SuccessState::error) << row.message;
    }

    auto created = create ("Referencer(RefTarget)");
    auto& sound = dynamic_cast<ElementReferencer&> (*created);
    sound.address.setDirectPointer (target);
    zek::SuccessStatus status;
    // Passes although the file check is asked for: the address is a direct pointer, so there is no
    // file to be missing.
    EXPECT_TRUE (sound.checkStatus (status, true));
    EXPECT_EQ (sound.computeChangeCount(), 1);   // never loaded: no element in use
}

TEST_F (PalvoSDKElementReferenceTest, SharingIsOfferedOnlyWhereTheReferenceClassAllowsIt)
{
    zek::IgnoreVariableDependenciesDeclarator ignore;
    auto* document = addDocument ("Doc");

    auto created = create ("Referencer(RefTarget)");
    auto& referencer = dynamic_cast<ElementReferencer&> (*created);
    EXPECT_EQ (findReferenceClass (zek::findClass ("RefTarget")), zek::findClass ("ReferenceRefTarget"));
    // An address that designates nothing yet does not rule sharing out; the reference class
    // decides here.
    EXPECT_TRUE (referencer.isVariableEditable (referencer.shared, ignore));

    referencer.address.setFile (document);
    EXPECT_TRUE (referencer.isVariableEditable (referencer.shared, ignore));
    referencer.address.setFilePath ("Nowhere.scene");
    // A path alone, with no document behind it, gives nothing to share, so the choice is withdrawn
    // again.
    EXPECT_FALSE (referencer.isVariableEditable (referencer.shared, ignore));

    // The nearest base's reference class serves; a reference class must allow sharing.
    EXPECT_EQ (findReferenceClass (zek::findClass ("RefDerived")), zek::findClass ("ReferenceRefTarget"));
    auto localOnly = create ("Referencer(RefLocalOnly)");
    auto& localReferencer = dynamic_cast<ElementReferencer&> (*localOnly);
    EXPECT_EQ (findReferenceClass (zek::findClass ("RefLocalOnly")), zek::findClass ("ReferenceRefLocalOnly"));
    // RefLocalOnly's own reference class is used although it lacks canShareReferences. The search
    // stops at the nearest class and does not go on to RefTarget's, which would allow sharing.
    EXPECT_FALSE (localReferencer.isVariableEditable (localReferencer.shared, ignore));

    auto plain = create ("Referencer(ElementTestLeaf)");
    auto& leafReferencer = dynamic_cast<ElementReferencer&> (*plain);
    EXPECT_EQ (findReferenceClass (zek::findClass ("ElementTestLeaf")), nullptr);
    EXPECT_FALSE (leafReferencer.isVariableEditable (leafReferencer.shared, ignore));
    // Rebuilding the copy does not depend on a reference class, so it stays available where
    // sharing is not.
    EXPECT_TRUE (leafReferencer.isVariableEditable (leafReferencer.reloadInstance, ignore));
}

TEST_F (PalvoSDKElementReferenceTest, LocalCopiesNestedTooDeepMakeNoFurtherCopy)
{
    // Copies of elements that reference each other hold referencers inside referencers, one level
    // more each time a copy is made.
    auto* target = addTarget (*root, "Deep");
    std::vector<std::unique_ptr<zek::Object>> chain;

    // Runs up to and including the limit, so there is one referencer more than the limit. With a
    // limit of 3 there would be four: the last has three above it and is refused, the one before
    // has two and may still copy.
    for (int i = 0; i <= ElementReferencer::maxLocalInstanceNesting; ++i)
    {
        chain.push_back (create ("Referencer(RefTarget)"));

        if (i > 0)
            chain.back()->setParent (chain[(size_t) i - 1].get());
    }

    auto& allowed = dynamic_cast<ElementReferencer&> (*chain[chain.size() - 2]);
    allowed.address.setDirectPointer (target);
    // The chain is not part of the installed tree, so the test asks for the copy itself.
    allowed.reloadLocalInstance();
    EXPECT_NE (allowed.getLocalInstance(), nullptr);

    auto& deepest = dynamic_cast<ElementReferencer&> (*chain.back());
    deepest.address.setDirectPointer (target);
    deepest.reloadLocalInstance();
    EXPECT_EQ (deepest.getLocalInstance(), nullptr);

    zek::SuccessStatus status;
    // The refusal is visible in the status too, with the same message as a shared cycle, so the
    // user learns why nothing is shown.
    EXPECT_FALSE (deepest.checkStatus (status, false));
    EXPECT_EQ (status.getMessage(), "Cyclic reference dependencies");

    // Destroys the chain from the innermost referencer outwards, so none outlives its parent. The
    // vector's own destructor does not promise an order for its elements.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->reset();
}

} // namespace
} // namespace palvo::elementtest
