/*
 * Checks the Geometry library as the object model presents it: its classes, their shader snippets,
 * their variables and their enumeration labels. One table states what is expected of each class
 * and drives the tests of registration, snippets and removal, which look a class up by name and
 * compare the result with its static slot. The other tests create objects by name or directly and
 * inspect the variables and values they start with. The removal test takes the whole SDK library
 * out of the registry, so nothing in it can use these classes afterwards.
 */
#include "PalvoSDK/Graphics/Geometry/BaseSphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/GroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/ParametricGeometry.h"
#include "PalvoSDK/Graphics/Geometry/PlaceInstanceVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/RenderedGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/Geometry/SelectionGroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/StoreInstanceIdVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/VertexAttributes.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/Wireframe.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{
namespace
{

/** The Geometry library's classes, in registration order, with their base, whether they are
    abstract and the snippet file whose text they answer (their own or inherited; null for none). */
struct GeometryLibraryRow
{
    // The name under which findClass and create know the class; also the trace printed when a row
    // fails.
    const char* name;
    const char* base;
    // Decides what creating by name must give: null for an abstract class, an object of exactly
    // this class otherwise.
    bool abstract;
    // The file's name without folder or extension. DummyGeometry has "Geometry" here, for example,
    // because it answers its base's text.
    const char* snippet;
    // A function rather than a class pointer: the table is built once, while the static slot
    // behind the function is filled by registration and emptied by removal, so it has to be read
    // at the time of the check.
    zek::Class* (*slot)();
};

// The position of a row is part of the expectation, as row i is compared with the library's class
// i. A base that belongs to this library stands above the classes derived from it, so a new class
// needs its row at the place where it is registered, below its base.
const GeometryLibraryRow geometryLibraryRows[] =
{
    { "VertexAttributes",                   "Object",           false, "VertexAttributes",                   &VertexAttributes::getStaticClass },
    { "VertexModifier",                     "Object",           true,  "VertexModifier",                     &VertexModifier::getStaticClass },
    { "HomogeneousVertexModifier",          "VertexModifier",   false, "HomogeneousVertexModifier",          &HomogeneousVertexModifier::getStaticClass },
    { "Transform2dVertexModifier",          "VertexModifier",   false, "Transform2dVertexModifier",          &Transform2dVertexModifier::getStaticClass },
    { "SphericalToCartesianVertexModifier", "VertexModifier",   false, "SphericalToCartesianVertexModifier", &SphericalToCartesianVertexModifier::getStaticClass },
    { "RenderToUVVertexModifier",           "VertexModifier",   false, "RenderToUVVertexModifier",           &RenderToUVVertexModifier::getStaticClass },
    { "StoreInstanceIdVertexModifier",      "VertexModifier",   false, "StoreInstanceIdVertexModifier",      &StoreInstanceIdVertexModifier::getStaticClass },
    { "PlaceInstanceVertexModifier",        "VertexModifier",   false, "PlaceInstanceVertexModifier",        &PlaceInstanceVertexModifier::getStaticClass },
    { "GeometryProperty",                   "Enumeration",      false, nullptr,                              &GeometryProperty::getStaticClass },
    { "SurfaceSide",                        "Enumeration",      false, nullptr,                              &SurfaceSide::getStaticClass },
    { "Geometry",                           "Object",           true,  "Geometry",                           &Geometry::getStaticClass },
    { "DummyGeometry",                      "Geometry",         false, "Geometry",                           &DummyGeometry::getStaticClass },
    { "GroupGeometry",                      "Geometry",         true,  "Geometry",                           &GroupGeometry::getStaticClass },
    { "SelectionGroupGeometry",             "GroupGeometry",    false, "SelectionGroupGeometry",             &SelectionGroupGeometry::getStaticClass },
    { "GeometryPrimitive",                  "NameableObject",   false, nullptr,                              &GeometryPrimitive::getStaticClass },
    { "BufferArrayGeometry",                "Geometry",         true,  "BufferArrayGeometry",                &BufferArrayGeometry::getStaticClass },
    { "OwnedBufferArrayGeometry",           "BufferArrayGeometry", false, "BufferArrayGeometry",          &OwnedBufferArrayGeometry::getStaticClass },
    { "ParametricGeometry",                 "BufferArrayGeometry", true, "BufferArrayGeometry",            &ParametricGeometry::getStaticClass },
    { "DecoratorGeometry",                  "Geometry",         true,  "DecoratorGeometry",                  &DecoratorGeometry::getStaticClass },
    { "VertexModifiedGeometry",             "DecoratorGeometry", false, "VertexModifiedGeometry",          &VertexModifiedGeometry::getStaticClass },
    { "HomogeneousTransformGeometry",       "DecoratorGeometry", false, "HomogeneousTransformGeometry",    &HomogeneousTransformGeometry::getStaticClass },
    { "RenderedGeometry",                   "Geometry",         true,  "RenderedGeometry",                   &RenderedGeometry::getStaticClass },
    { "PointsRenderedGeometry",             "RenderedGeometry", true,  "PointsRenderedGeometry",             &PointsRenderedGeometry::getStaticClass },
    { "LinesRenderedGeometry",              "RenderedGeometry", true,  "RenderedGeometry",                   &LinesRenderedGeometry::getStaticClass },
    { "Wireframe",                          "Enumeration",      false, nullptr,                              &Wireframe::getStaticClass },
    { "PlaneGeometry",                      "ParametricGeometry", false, "PlaneGeometry",                  &PlaneGeometry::getStaticClass },
    { "BaseSphereGeometry",                 "ParametricGeometry", true, "BaseSphereGeometry",              &BaseSphereGeometry::getStaticClass },
    { "SphereGeometry",                     "BaseSphereGeometry", false, "BaseSphereGeometry",             &SphereGeometry::getStaticClass },
    { "SdfMerger",                          "Enumeration",      false, nullptr,                              &SdfMerger::getStaticClass },
    { "SdfJoiner",                          "Enumeration",      false, nullptr,                              &SdfJoiner::getStaticClass },
    { "SdfJoinerOptions",                   "Optional",         true,  nullptr,                              &SdfJoinerOptions::getStaticClass },
    { "SdfJoinOptions",                     "Object",           false, "SdfJoinOptions",                     &SdfJoinOptions::getStaticClass },
    { "SdfMergeOptions",                    "SdfJoinOptions",   false, "SdfMergeOptions",                    &SdfMergeOptions::getStaticClass },
};

using PalvoSDKGeometryLibraryTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKGeometryLibraryTest, TheLibraryRegistersItsClassesInTableOrderAndRefusesToCreateTheAbstractOnes)
{
    auto* geometry = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/Geometry");
    ASSERT_NE (geometry, nullptr);
    EXPECT_EQ (geometry->getLibraryName(), "Geometry");
    EXPECT_EQ (geometry->getNumSubLibraries(), 0);

    // Stops the test on a difference, because the loop below uses the library's count to index the
    // table and would read past its end if a class had been added without a row.
    ASSERT_EQ (geometry->getNumClasses(), (int) std::size (geometryLibraryRows));

    for (int i = 0; i < geometry->getNumClasses(); ++i)
    {
        const auto& row = geometryLibraryRows[i];
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Three ways to the same class object: its place in the library, its name and the slot of
        // its C++ type. They are compared by address, so a second registration under the same name
        // would be noticed.
        EXPECT_EQ (geometry->getClassAt (i), cls);
        EXPECT_EQ (row.slot(), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        auto made = create (row.name);
        // Ties both directions together: an abstract class that could be created fails here just
        // as a concrete one that could not.
        EXPECT_EQ (made == nullptr, row.abstract);

        if (made != nullptr)
            EXPECT_EQ (made->getClass(), cls);
    }
}

TEST_F (PalvoSDKGeometryLibraryTest, EachClassAnswersTheSnippetBesideItOrItsBasesOne)
{
    for (auto& row : geometryLibraryRows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);

        // The empty default stands in when a class has no such attribute, which is how the rows
        // without a snippet are recognised.
        const auto source = cls->getStringAttribute ("shaderSourceCode", {});
        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});

        if (row.snippet == nullptr)
        {
            // A class without a snippet must not name an origin either, or messages about its
            // shader would point to a file it doesn't use.
            EXPECT_TRUE (source.isEmpty());
            EXPECT_TRUE (origin.isEmpty());
            continue;
        }

        const auto file = juce::String ("Libraries/PalvoSDK/Graphics/Geometry/") + row.snippet + ".pglsl";
        // Compares the end of the path, since the part before "Libraries" depends on where the
        // sources were built.
        EXPECT_TRUE (origin.endsWith (file)) << origin;

        // The build embeds the file as it is.
        const juce::File onDisk (origin);
        // The origin is used as a real path, so this test needs the source tree in the place it
        // had during the build.
        ASSERT_TRUE (onDisk.existsAsFile()) << origin;
        // Compares the whole text. A snippet changed on disk after the last build fails here until
        // the build embeds it again.
        EXPECT_EQ (source, onDisk.loadFileAsString());
    }

    // Each modifier's snippet declares its struct on the interface, which includes the vertex record.
    for (auto* name : { "HomogeneousVertexModifier", "Transform2dVertexModifier", "SphericalToCartesianVertexModifier",
                        "RenderToUVVertexModifier", "StoreInstanceIdVertexModifier", "PlaceInstanceVertexModifier" })
    {
        const auto source = zek::findClass (name)->getStringAttribute ("shaderSourceCode", {});
        // The struct has to bear the class's name, so renaming a modifier means changing its
        // snippet along with it.
        EXPECT_TRUE (source.contains ("struct " + juce::String (name) + " : VertexModifier")) << name;
        EXPECT_TRUE (source.contains ("#include \"VertexModifier.pglsl\"")) << name;
    }

    // Together with the includes checked above, this gives a modifier's snippet the vertex record
    // through VertexModifier.pglsl without naming it.
    EXPECT_TRUE (VertexModifier::getStaticClass()->getStringAttribute ("shaderSourceCode", {}).contains ("#include \"VertexAttributes.pglsl\""));

    // The geometry base's "creatableInteractively" reaches the classes below it that declare none.
    for (auto* name : { "DummyGeometry", "RenderedGeometry", "LinesRenderedGeometry" })
        EXPECT_FALSE (zek::findClass (name)->getBooleanAttribute ("creatableInteractively", true)) << name;
    // This modifier refers to a transform object, and its snippet needs the declarations of that
    // transform as well as those of the modifier interface.
    EXPECT_TRUE (Transform2dVertexModifier::getStaticClass()->getStringAttribute ("shaderSourceCode", {}).contains ("#include \"Transform2d.pglsl\""));
}

TEST_F (PalvoSDKGeometryLibraryTest, ModifiersCreatedByNameHoldTheirStartValuesAsTheirOwnVariables)
{
    auto homogeneous = create ("HomogeneousVertexModifier");
    // The checked cast comes first and stops the test on a wrong type, which is what makes the
    // unchecked cast on the next line valid. The same pair of steps is repeated for the other
    // modifiers.
    ASSERT_NE (dynamic_cast<HomogeneousVertexModifier*> (homogeneous.get()), nullptr);
    auto& matrix = static_cast<HomogeneousVertexModifier&> (*homogeneous).matrix;
    EXPECT_EQ (matrix.getMatrix(), glm::mat4 (1.0f));
    // Compared by address: the variable found by name has to be the C++ member itself, so that a
    // value set through one is seen through the other.
    EXPECT_EQ (homogeneous->findVariable ("matrix"), &matrix);
    EXPECT_EQ (matrix.getParent(), homogeneous.get());

    auto transform2d = create ("Transform2dVertexModifier");
    ASSERT_NE (dynamic_cast<Transform2dVertexModifier*> (transform2d.get()), nullptr);
    auto& transform = static_cast<Transform2dVertexModifier&> (*transform2d).transform;
    // Starts without a transform; the modifier doesn't make one of its own.
    EXPECT_EQ (transform.get(), nullptr);
    EXPECT_EQ (transform2d->findVariable ("transform"), &transform);
    EXPECT_EQ (transform.getParent(), transform2d.get());

    auto renderToUV = create ("RenderToUVVertexModifier");
    ASSERT_NE (dynamic_cast<RenderToUVVertexModifier*> (renderToUV.get()), nullptr);
    auto& halfPixelFix = static_cast<RenderToUVVertexModifier&> (*renderToUV).halfPixelFix;
    EXPECT_FALSE (halfPixelFix.getValue());
    EXPECT_EQ (renderToUV->findVariable ("halfPixelFix"), &halfPixelFix);

    auto placeInstance = create ("PlaceInstanceVertexModifier");
    ASSERT_NE (dynamic_cast<PlaceInstanceVertexModifier*> (placeInstance.get()), nullptr);
    auto& matrices = static_cast<PlaceInstanceVertexModifier&> (*placeInstance).matrices;
    // Starts with no matrices, so there are no instances to place until some are supplied.
    EXPECT_EQ (matrices.getNumElements(), 0u);
    EXPECT_EQ (placeInstance->findVariable ("matrices"), &matrices);
    EXPECT_EQ (matrices.getParent(), placeInstance.get());

    // The two without variables have none, inherited or own.
    for (auto* name : { "SphericalToCartesianVertexModifier", "StoreInstanceIdVertexModifier" })
        EXPECT_EQ (zek::findClass (name)->getNumVariables(), 0) << name;

    // Made directly, a modifier is its variables' parent too, and points at the transform it is
    // given without owning it.
    Homogeneous2dTransform placed;
    // The modifier is declared after the transform it points at and is therefore destroyed before
    // it.
    Transform2dVertexModifier direct (&placed);
    EXPECT_EQ (direct.transform.get(), &placed);
    EXPECT_EQ (direct.transform.getParent(), &direct);

    HomogeneousVertexModifier doubling (glm::mat4 (2.0f));
    // A glm matrix made from one number has it along the diagonal, so this one differs from the
    // identity that the default constructor gives.
    EXPECT_EQ (doubling.matrix.getMatrix(), glm::mat4 (2.0f));
    EXPECT_EQ (doubling.matrix.getParent(), &doubling);

    // The default constructors are checked apart from those with arguments, because a parent set
    // in one constructor says nothing about the other.
    HomogeneousVertexModifier plain;
    RenderToUVVertexModifier uv;
    PlaceInstanceVertexModifier instances;
    Transform2dVertexModifier empty;
    EXPECT_EQ (plain.matrix.getParent(), &plain);
    EXPECT_EQ (uv.halfPixelFix.getParent(), &uv);
    EXPECT_EQ (instances.matrices.getParent(), &instances);
    EXPECT_EQ (empty.transform.getParent(), &empty);
}

TEST_F (PalvoSDKGeometryLibraryTest, RenderedGeometriesDeclareTheirInternalBufferVariablesAfterTheGeometrysNone)
{
    for (auto* name : { "RenderedGeometry", "PointsRenderedGeometry", "LinesRenderedGeometry" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (create (name), nullptr);
        // The same count for all three classes shows that the points and lines variants inherit
        // the two variables and declare none themselves.
        ASSERT_EQ (cls->getNumVariables(), 2);

        // The order counts: declaration i is compared with pair i.
        const std::pair<const char*, const char*> expected[] = { { "geometryBuffer", "WeakPointer(Buffer)" },
                                                                 { "geometryBufferNumVertices", "PositiveInteger" } };

        for (int i = 0; i < 2; ++i)
        {
            auto* declaration = cls->getVariableDeclarationAt (i);
            ASSERT_NE (declaration, nullptr);
            EXPECT_EQ (declaration->getName(), expected[i].first);
            // The declared type is resolved to a class, even for a composed name such as
            // "WeakPointer(Buffer)", and has to be the one that findClass returns for that name.
            EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (expected[i].second));
            EXPECT_FALSE (declaration->isReadOnly());
            // Asks for the attribute of the variable and not of the class. The fallback is false,
            // so true has to come from the declaration.
            EXPECT_TRUE (cls->getBooleanAttribute (declaration, "internal", false)) << expected[i].first;
        }
    }

    EXPECT_EQ (Geometry::getStaticClass()->getNumVariables(), 0);
    // With no variables on Geometry there is nothing to inherit, so the two found above start at
    // index 0 and are RenderedGeometry's own.
    EXPECT_EQ (RenderedGeometry::getStaticClass()->getNumInheritedVariables(), 0);
}

//==============================================================================
/** One enumeration's elements in value order, with the name each is shown as. */
struct GeometryEnumerationCase
{
    const char* className;
    zek::Class* (*slot)();
    // An element's position in this list is its expected value, so inserting one in the middle
    // shifts the values of those after it.
    std::vector<std::pair<const char*, const char*>> elements;   // name, shown as
};

TEST_F (PalvoSDKGeometryLibraryTest, TheEnumerationsListTheirElementsInValueOrderWithTheirLabels)
{
    const GeometryEnumerationCase cases[] =
    {
        { "SurfaceSide", &SurfaceSide::getStaticClass, { { "front", "Front" }, { "back", "Back" }, { "both", "Both" } } },
        { "Wireframe", &Wireframe::getStaticClass, { { "all", "All" }, { "onlyOnU", "Only on U" }, { "onlyOnV", "Only on V" } } },
        { "SdfJoiner", &SdfJoiner::getStaticClass,
          { { "fillet", "Fillet" }, { "chamfer", "Chamfer" }, { "smoothPolynomial", "Smooth (polynomial)" },
            { "smoothExponential", "Smooth (exponential)" }, { "columns", "Columns" }, { "stairs", "Stairs" } } },
        { "SdfMerger", &SdfMerger::getStaticClass,
          { { "passThrough", "Pass Through" }, { "replace", "Replace" }, { "add", "Add" }, { "subtract", "Subtract" },
            { "intersect", "Intersect" }, { "exclude", "Exclude" } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        // The slot returns the general class type; the elements are reached through
        // EnumerationClass, and the cast would give null if the type had been registered as an
        // ordinary class.
        auto* cls = dynamic_cast<zek::EnumerationClass*> (c.slot());
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls, zek::findClass (c.className));
        EXPECT_EQ (cls->getBaseClass(), zek::findClass ("Enumeration"));
        EXPECT_EQ (cls->getNumVariables(), 0);
        // Has to hold before the loop, which indexes the expected elements by the class's own
        // count.
        ASSERT_EQ (cls->getNumElements(), (int) c.elements.size());

        for (int value = 0; value < cls->getNumElements(); ++value)
        {
            const auto& element = cls->getElement (value);
            // Values run from 0 without gaps, so index and value are interchangeable. Code that
            // stores the number depends on this order staying as it is.
            EXPECT_EQ (element.value, value);
            EXPECT_EQ (element.name, c.elements[(size_t) value].first);
            EXPECT_TRUE (element.alternativeName.isEmpty());

            zek::Enumeration shown (cls, value);
            // getElementName answers the label and not the identifier: for value 2 of SdfJoiner
            // the element is named "smoothPolynomial" but shown as "Smooth (polynomial)".
            EXPECT_EQ (shown.getElementName(), c.elements[(size_t) value].second);
        }

        // A new value, made by name, holds the first element.
        auto made = create (c.className);
        auto* enumeration = dynamic_cast<zek::Enumeration*> (made.get());
        ASSERT_NE (enumeration, nullptr);
        // Value 0 is the first element, so the order of the list also decides what a new object
        // starts with.
        EXPECT_EQ (enumeration->getValue(), 0);
        EXPECT_EQ (enumeration->getElementName(), c.elements.front().second);
    }

    // Goes through the C++ constants instead of the registered elements. The two are written down
    // separately, and this catches a constant whose number no longer matches its element.
    EXPECT_EQ (SdfJoiner (SdfJoiner::smoothPolynomial).getElementName(), "Smooth (polynomial)");
    EXPECT_EQ (Wireframe (Wireframe::onlyOnU).getElementName(), "Only on U");
    EXPECT_EQ (SurfaceSide().getValue(), SurfaceSide::front);
}

TEST_F (PalvoSDKGeometryLibraryTest, RemovingTheLibraryEmptiesEveryStaticClassSlot)
{
    // Establishes the starting point: without it, a slot that had been empty from the outset would
    // pass the check after the removal.
    for (auto& row : geometryLibraryRows)
        EXPECT_NE (row.slot(), nullptr) << row.name;

    // Default objects go before the library, since they may be instances of the classes about to
    // be removed.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    // Removes the library at the top, and the Geometry library nested in it goes along without
    // being named.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto& row : geometryLibraryRows)
    {
        // Both ways to a class have to close. A slot that kept its pointer would lead to a class
        // which the registry no longer knows.
        EXPECT_EQ (row.slot(), nullptr) << row.name;
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
    }
}

} // namespace
} // namespace palvo
