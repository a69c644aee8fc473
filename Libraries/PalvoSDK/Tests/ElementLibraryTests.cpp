/*
 * Compares the classes, generators and attributes that the PalvoSDK/Element library puts into the
 * object model with values written out by hand. One table, elementRows, drives two tests: the
 * registration test walks it by index beside the library's class list, and the removal test asks
 * that the same names and static classes are gone. The remaining tests look at single behaviours,
 * such as the default of an exposable tool, the way a value finds its element, and the classes
 * generated for a given element class. None of them loads the SDK, so they expect the fixture to
 * have done so.
 */
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/ElementBaker.h"
#include "PalvoSDK/Element/ElementSelection.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/ElementPresetLibraryFile.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{
namespace
{

/** The element module's classes in registration order: name, base, abstract, own variables, static class. */
struct ElementRow
{
    // Registry name, as zek::findClass() takes it. It can differ from getName(), which gives
    // "Reference" for ElementReferencer.
    const char* name;
    // Class expression of the direct base, written without spaces because the test strips them
    // before comparing. A template base carries its arguments, as in Selection(Element).
    const char* base;
    bool abstract;
    // Variables the class adds itself, in declaration order. Inherited ones are left out, since
    // the test starts counting behind them.
    std::vector<const char*> ownVariables;
    // A function instead of a stored pointer, so the value is fetched at the time of the call. The
    // table outlives the library, and the removal test needs to see the pointer after the class
    // has gone.
    zek::Class* (*staticClass)();
};

// Row i must describe class i of the library, so a class inserted in the module needs its row at
// the same place. A lambda converts only to a function pointer with its exact return type, which
// is why the ControlTool row states zek::Class* for the result of getInstance().
const ElementRow elementRows[] =
{
    { "ElementPreset", "Preset", false, { "state" }, [] { return ElementPreset::getStaticClass(); } },
    { "ElementDefaultPreset", "Preset", false, {}, [] { return ElementDefaultPreset::getStaticClass(); } },
    { "ElementPresets", "ObjectPresets", false, { "elementClass" }, [] { return ElementPresets::getStaticClass(); } },
    { "ElementPresetSelector", "PresetSelector", false, { "libraryName", "presetName", "defaultPreset" },
      [] { return ElementPresetSelector::getStaticClass(); } },
    { "ElementPresetLibraryFile", "CompositeFile", false, { "includeInPresetLibraries", "numPresets" },
      [] { return ElementPresetLibraryFile::getStaticClass(); } },
    { "ElementPresetsMap", "Map({key=ClassObject,value=ElementPresets})", false, {}, [] { return ElementPresetsMap::getStaticClass(); } },
    { "ElementPresetLibrary", "NameableObject", false, { "names", "directory", "file", "presets" },
      [] { return ElementPresetLibrary::getStaticClass(); } },
    { "ElementPresetLibraries", "Object", false, { "userLibrary", "libraries", "libraryFiles" },
      [] { return ElementPresetLibraries::getStaticClass(); } },
    { "ElementBaker", "Object", true, { "useProxy", "bakeFile" }, [] { return ElementBaker::getStaticClass(); } },
    { "Element", "Object", true,
      { "loading", "activation", "label", "colorLabel", "solo", "editable", "preset", "status", "frameProfileTime", "frameProfileRendered" },
      [] { return Element::getStaticClass(); } },
    { "AnnotatedElement", "Element", true, { "tools" }, [] { return AnnotatedElement::getStaticClass(); } },
    { "ElementSelection", "Selection(Element)", false, {}, [] { return ElementSelection::getStaticClass(); } },
    { "Tool", "Element", true, { "runOnServer" }, [] { return Tool::getStaticClass(); } },
    { "ExposableTool", "Tool", true, { "expose" }, [] { return ExposableTool::getStaticClass(); } },
    { "ControlTool", "Tool", true, {}, [] () -> zek::Class* { return ControlToolClass::getInstance(); } },
    { "DescriptionTool", "Tool", false, { "author", "image", "documentation" }, [] { return DescriptionTool::getStaticClass(); } },
    { "ElementReferenceLocation", "Enumeration", false, {}, [] { return ElementReferenceLocation::getStaticClass(); } },
    { "ElementReferencerDynamicVariableVector", "DynamicVariableVector", false, {},
      [] { return ElementReferencerDynamicVariableVector::getStaticClass(); } },
    { "ElementAddress", "Object", false, { "location", "elementPointer" }, [] { return ElementAddress::getStaticClass(); } },
    { "ElementReferencer", "Object", false, { "shared", "reloadInstance" }, [] { return ElementReferencer::getStaticClass(); } },
};

class SdkElementLibraryTest : public test::SdkObjectModelTest {};

// Walks the library and the table in step. For each index the class found by position, by name and
// through its static class must be one and the same object.
TEST_F (SdkElementLibraryTest, RegistersItsTwentyClassesInOrderWithTheirBasesAndVariables)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Element");
    ASSERT_NE (library, nullptr);
    // Fatal, because the loop below indexes elementRows by the library's own class count. With 21
    // classes and 20 rows it would read past the end of the table.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (elementRows));
    ASSERT_EQ (library->getNumGenerators(), 2);
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "ElementAddress");
    EXPECT_EQ (library->getGeneratorAt (1)->getName(), "Referencer");

    for (int i = 0; i < library->getNumClasses(); ++i)
    {
        auto& row = elementRows[i];
        SCOPED_TRACE (row.name);
        auto* cls = library->getClassAt (i);
        EXPECT_EQ (cls, zek::findClass (row.name));
        EXPECT_EQ (cls, row.staticClass());
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), row.base);
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        // Creation by name follows abstractness.
        std::unique_ptr<zek::Object> created (cls->createObject());
        EXPECT_EQ (created == nullptr, row.abstract);

        // The total includes inherited variables, so the difference is what the class declares
        // itself. For Tool that must be 1, its runOnServer.
        ASSERT_EQ (cls->getNumVariables() - cls->getNumInheritedVariables(), (int) row.ownVariables.size());

        for (size_t v = 0; v < row.ownVariables.size(); ++v)
        {
            // Own variables follow the inherited ones. With 10 inherited, the second own variable
            // (v = 1) has index 11.
            const auto index = cls->getNumInheritedVariables() + (int) v;
            EXPECT_EQ (cls->getVariableDeclarationAt (index)->getName(), row.ownVariables[v]);

            // An abstract class gives no object, so for it the check ends with the declaration.
            if (created != nullptr)
            {
                EXPECT_EQ (created->getVariable (index), created->findVariable (row.ownVariables[v])) << row.ownVariables[v];
            }
        }
    }
}

// Every attribute is read with a fallback that differs from the expected value, such as 0 against
// 22 or true against false. A missing attribute therefore fails the test and cannot pass through
// its fallback.
TEST_F (SdkElementLibraryTest, ClassAttributesAndToolDeclarationsAreThoseOfTheModule)
{
    auto* element = Element::getStaticClass();
    EXPECT_EQ (element->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 22);
    EXPECT_TRUE (element->getBooleanAttribute ("dynamicLabelColourTableRow", false));
    EXPECT_FALSE (Tool::getStaticClass()->getBooleanAttribute ("visualizable", true));
    EXPECT_FALSE (ElementBaker::getStaticClass()->getBooleanAttribute ("animatable", true));
    EXPECT_FALSE (ElementAddress::getStaticClass()->getBooleanAttribute ("animatable", true));
    EXPECT_EQ (DescriptionTool::getStaticClass()->getStringAttribute ("mainValue", {}), "author");
    EXPECT_EQ (ElementReferencer::getStaticClass()->getName(), "Reference");

    auto* description = DescriptionTool::getStaticClass();
    EXPECT_EQ (description->getVariableDeclaration ("image")->getDeclaredClass()->getClassExpressionText(), "FileReference(Color2dBuffer)");
    EXPECT_TRUE (description->getBooleanAttribute (description->getVariableDeclaration ("documentation"), "displayInParameters", false));
    // runOnServer is declared by Tool, not by DescriptionTool. Reading it here shows that the
    // attribute is also reached through the derived class.
    EXPECT_TRUE (description->getBooleanAttribute (description->getVariableDeclaration ("runOnServer"), "advanced", false));
    EXPECT_EQ (description->getVariableDeclaration ("runOnServer")->getDeclaredClass(), zek::findClass ("SessionServerSelector"));

    auto tool = create ("DescriptionTool");
    // A reference cast throws std::bad_cast on a wrong type, so the test fails here without an
    // assertion of its own.
    auto& typed = dynamic_cast<DescriptionTool&> (*tool);
    EXPECT_EQ (typed.image.getClass(), zek::findClass ("FileReference(Color2dBuffer)"));
    EXPECT_EQ (typed.image.getContentClass(), zek::findClass ("Color2dBuffer"));
}

/** The smallest concrete exposable tool: it exposes itself. */
struct TestExposableTool : public ExposableTool
{
    zek::Object* getExposedObject() override    { return this; }
};

// The default exists in two places that could drift apart: the value held by a newly built tool,
// and the "default" attribute state of the class's expose variable. Both must be true.
TEST_F (SdkElementLibraryTest, AnExposableToolStartsExposedAndSoDoesItsClassDefault)
{
    EXPECT_TRUE (TestExposableTool().expose.getValue());

    auto* cls = ExposableTool::getStaticClass();
    auto defaultState = cls->getAttributeState (cls->getVariableDeclaration ("expose"), "default");
    ASSERT_NE (defaultState, nullptr);
    // Starts as false, so the final check passes only if the stored state really set it to true.
    zek::Boolean loaded (false);
    zek::ExecutionContext context;
    ASSERT_TRUE (zek::loadObjectFromState (loaded, context, defaultState, false));
    EXPECT_TRUE (loaded.getValue());
}

TEST_F (SdkElementLibraryTest, TheMediaValuesOfAnElementFindItAsTheirElement)
{
    // The media values look for their element through the media types' own marker: the element
    // base must be one, or every canvas value of an element would go without its canvas.
    TestExposableTool tool;
    EXPECT_EQ (findElement (tool.expose), &tool);
    // A tool that stands alone has no element around it, and it is not reported as its own
    // element.
    EXPECT_EQ (findElement (tool), nullptr);
}

TEST_F (SdkElementLibraryTest, ReferenceLocationsReadAndWriteTheirNames)
{
    EXPECT_EQ (ElementReferenceLocation().toString(), "internalIndirect");

    auto created = create ("ElementAddress");
    auto& address = dynamic_cast<ElementAddress&> (*created);
    EXPECT_EQ (address.location.getValue(), ElementReferenceLocation::internalIndirect);

    zek::ExecutionContext context;
    ASSERT_TRUE (zek::loadObjectFromState (address.location, context, zek::makeState (juce::String ("external")), false));
    // The number is written out, so a change in the order of the enumeration shows up here. The
    // name "external" must give 2, and the value 1 below must give the name "internalDirect".
    EXPECT_EQ (address.location.getValue(), 2);
    EXPECT_EQ (ElementReferenceLocation (1).toString(), "internalDirect");
}

// The two generators must yield matching pairs. Referencer(X) holds an address whose class is
// ElementAddress(X), and both classes name X in their "element" attribute.
TEST_F (SdkElementLibraryTest, GeneratedReferencersAndAddressesAreTypedForTheirElementClass)
{
    struct Case { const char* element; const char* referencerName; };
    // The referencer's name uses the shown name of the element class, so DescriptionTool appears
    // as "Description".
    const Case cases[] = { { "Element", "Reference to Element" },
                           { "DescriptionTool", "Reference to Description" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto* elementClass = zek::findClass (c.element);
        auto* referencer = zek::getTemplateClass ("Referencer", elementClass);
        ASSERT_NE (referencer, nullptr);
        EXPECT_EQ (referencer->getBaseClass(), ElementReferencer::getStaticClass());
        EXPECT_EQ (referencer->getClassAttribute ("element", nullptr), elementClass);
        EXPECT_EQ (referencer->getName(), c.referencerName);
        EXPECT_FALSE (referencer->isAbstract());

        auto* address = zek::getTemplateClass ("ElementAddress", elementClass);
        ASSERT_NE (address, nullptr);
        EXPECT_EQ (address->getBaseClass(), ElementAddress::getStaticClass());
        EXPECT_EQ (address->getClassAttribute ("element", nullptr), elementClass);
        EXPECT_EQ (address->getVariableDeclaration ("target")->getDeclaredClass(), zek::getTemplateClass ("WeakPointer", elementClass));
        EXPECT_TRUE (address->getVariableDeclaration ("target")->isReadOnly());

        std::unique_ptr<zek::Object> object (referencer->createObject());
        auto& typed = dynamic_cast<ElementReferencer&> (*object);
        // The C++ member is the same for every referencer, so its element type exists only in the
        // object model. Its runtime class has to be the generated address class.
        EXPECT_EQ (typed.address.getClass(), address);
        EXPECT_EQ (typed.findVariable ("address"), &typed.address);
        EXPECT_EQ (typed.address.file.getClass(), zek::getTemplateClass ("FileReference", elementClass));
        EXPECT_EQ (referencer->getVariableDeclaration ("address")->getDeclaredClass(), address);
    }
}

// Takes out one sub-library and leaves the rest of the SDK in place, so the module must clean up
// its own classes, generators and static pointers.
TEST_F (SdkElementLibraryTest, RemovingTheLibraryLeavesNoClassNoGeneratorAndNoStaticClass)
{
    zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK")->removeLibrary ("Element");

    for (auto& row : elementRows)
    {
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
        EXPECT_EQ (row.staticClass(), nullptr) << row.name;
    }

    EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator ("ElementAddress"), nullptr);
    EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator ("Referencer"), nullptr);
    // A template expression must give null too. Without its generator no class can be built for it
    // on demand.
    EXPECT_EQ (zek::findClass ("Referencer(Session)"), nullptr);
}

} // namespace
} // namespace palvo
