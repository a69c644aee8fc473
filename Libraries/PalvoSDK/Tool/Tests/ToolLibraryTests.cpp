/*
 * Checks the tool classes of the SDK: their registration and removal, the noise functions with
 * their shader sources, shared elements, and the converters that wrap an element or turn a
 * document into a reference. Tests that need element kinds of their own register the small classes
 * below through a local ScopedTestClasses, before making objects of them. Objects come from make
 * by class name. To reach a converter they are released into an owned pointer from makePointer,
 * which owns them from then on, and the result is read from a second owned pointer.
 */
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Tool/NoiseFunction.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/ObjectConverter.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{
using enginetest::ScopedTestClasses;

//==============================================================================
// An annotated layer kind with a subclass, a plain element kind with a subclass, a reference
// element for the layers, a scene document and a stand-in for the plug-ins' Perlin noise.
class SharedTestLayer : public AnnotatedElement
{
public:
    // The layer becomes the parent of its opacity, the variable that a shared element around the
    // layer is expected to give as its intensity.
    SharedTestLayer()   { opacity.setParent (this); }
    zek::Percentage opacity;
};

class SharedTestLayerClass : public zek::CppClassOf<SharedTestLayer, SharedTestLayerClass>
{ public: SharedTestLayerClass() : CppClassOf ({ "AnnotatedElement", false, {}, { ZEK_VARIABLE (SharedTestLayer, opacity, "Percentage", false) } }) {} };

// Uses the same C++ type as its base, so only the registered class tells a blur layer from a plain
// one. Wrapping must therefore go by the class chain and not by the C++ type.
class SharedTestBlurLayerClass : public zek::CppClassOf<SharedTestLayer, SharedTestBlurLayerClass>
{ public: SharedTestBlurLayerClass() : CppClassOf ({ "SharedTestLayer", false }) {} };

// The attribute's value is itself quoted text, hence the inner quotes; the name comes out as Test
// Effect.
class SharedTestEffectClass : public zek::CppClassOf<Element, SharedTestEffectClass>
{ public: SharedTestEffectClass() : CppClassOf ({ "Element", false, { { "friendlyName", "\"Test Effect\"" } } }) {} };

// Sits two steps below Element, so that wrapping has to climb to SharedTestEffect to find the
// shared class.
class SharedTestGlowEffectClass : public zek::CppClassOf<Element, SharedTestGlowEffectClass>
{ public: SharedTestGlowEffectClass() : CppClassOf ({ "SharedTestEffect", false }) {} };

class SharedTestReference : public AnnotatedElement
{
public:
    // Parents the referencer to its element, as the layer does with its opacity.
    SharedTestReference()   { referencer.setParent (this); }
    ElementReferencer referencer;
};

// The declared class of referencer carries the layer class as its parameter, which ties this
// reference element to SharedTestLayer.
class SharedTestReferenceClass : public zek::CppClassOf<SharedTestReference, SharedTestReferenceClass>
{
public:
    SharedTestReferenceClass()
        : CppClassOf ({ "AnnotatedElement", false, {}, { ZEK_VARIABLE (SharedTestReference, referencer, "Referencer(SharedTestLayer)", false) } }) {}
};

/** A scene document whose content is the test layer. */
class SharedTestSceneDocument : public SceneDocument {};

// The base class gives the content class, SharedTestLayer, while the C++ type makes it a scene
// document. The converter test needs both, since its plain document shares the content class but
// not the type.
class SharedTestSceneDocumentClass : public zek::CppClassOf<SharedTestSceneDocument, SharedTestSceneDocumentClass>
{ public: SharedTestSceneDocumentClass() : CppClassOf ({ "Document(SharedTestLayer)", false }) {} };

// Kept out of sharedTestRows because the noise test must first run without it and then register it
// alone.
class SharedTestPerlinClass : public zek::CppClassOf<NoiseFunction, SharedTestPerlinClass>
{ public: SharedTestPerlinClass() : CppClassOf ({ "NoiseFunction", false }) {} };

// Bases are listed before the classes derived from them. SharedTestEffect has no reference class
// among these rows, and the document test relies on that to see a conversion refused.
std::vector<zek::LibraryRegistration> sharedTestRows()
{
    return { zek::registerClass<SharedTestLayerClass> ("SharedTestLayer"),
             zek::registerClass<SharedTestBlurLayerClass> ("SharedTestBlurLayer"),
             zek::registerClass<SharedTestEffectClass> ("SharedTestEffect"),
             zek::registerClass<SharedTestGlowEffectClass> ("SharedTestGlowEffect"),
             zek::registerClass<SharedTestReferenceClass> ("ReferenceSharedTestLayer"),
             zek::registerClass<SharedTestSceneDocumentClass> ("SharedTestSceneDocument") };
}

// Gives null when the class is not found, when it creates no object and when the object is not a
// T, so callers assert on the result before using it.
template <class T = zek::Object>
std::unique_ptr<T> make (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
}

/** An owned pointer of the class OwnedPointer(target), holding object. */
std::unique_ptr<zek::ObjectOwnedPointer> makePointer (const juce::String& target, zek::Object* object = nullptr)
{
    auto pointer = std::make_unique<zek::ObjectOwnedPointer>();
    // The class named here matters beyond the pointer itself, because findConverter picks a
    // converter from the classes of the source and target pointers.
    pointer->setClass (zek::findClass ("OwnedPointer(" + target + ")"));
    // The pointer takes over the object, which is why callers pass the result of release. The
    // default null makes an empty pointer.
    pointer->set (object, false);
    return pointer;
}

class PalvoSDKToolLibraryTest : public test::SdkObjectModelTest {};

//==============================================================================
TEST_F (PalvoSDKToolLibraryTest, ClassesAreRegisteredInTheirOrderWithTheirBasesAndAccessors)
{
    // The accessor is kept as a function and not as its result, because it is called again after
    // the library is removed and must then give null.
    struct Row { const char* name; const char* base; bool abstract; zek::Class* (*staticClass)(); };
    const Row rows[] =
    {
        { "Bank", "Tool", true, [] { return Bank::getStaticClass(); } },
        { "NoiseFunction", "Element", true, [] { return NoiseFunction::getStaticClass(); } },
        { "ProcessedNoiseFunction", "NoiseFunction", false, [] { return ProcessedNoiseFunction::getStaticClass(); } },
        { "SharedElement", "ExposableTool", false, [] { return SharedElement::getStaticClass(); } },
        { "ElementToSharedElement", "OwnedPointerConverter({sourcePointed=Element,targetPointed=SharedElement})", false,
          [] { return ElementToSharedElement::getStaticClass(); } },
        { "DocumentToReferenceElement", "Converter({source=Document,target=OwnedPointer(Element)})", false,
          [] { return DocumentToReferenceElement::getStaticClass(); } },
        { "FramePerSecond", "PositiveReal", false, [] () -> zek::Class* { return FramePerSecondClass::getInstance(); } },
        { "CountAndRate", "Object", false, [] { return CountAndRate::getStaticClass(); } },
    };

    auto* tool = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Tool");
    ASSERT_NE (tool, nullptr);
    // Starting below zero lets the first class stand at index 0 and still pass.
    int previous = -1;

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls, row.staticClass());
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        // Spaces are stripped from both sides, so the layout of a class expression with parameters
        // does not matter.
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), juce::String (row.base).removeCharacters (" "));

        // Other groups are registered between these: only the order is checked.
        int index = -1;
        for (int i = 0; i < tool->getNumClasses(); ++i)
            if (tool->getClassAt (i) == cls)
                index = i;

        EXPECT_GT (index, previous);
        previous = index;
    }

    EXPECT_EQ (tool->getNumSubLibraries(), 2);
    EXPECT_TRUE (SharedElement::getStaticClass()->getBooleanAttribute ("visualizable", false));
    EXPECT_FALSE (ProcessedNoiseFunction::getStaticClass()->getBooleanAttribute ("creatableInteractively", true));

    // Removed with the SDK, generator and classes alike.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto& row : rows)
        EXPECT_EQ (row.staticClass(), nullptr) << row.name;

    // A generated class exists only through its generator, so asking for one by name must also
    // fail once the SDK is gone.
    EXPECT_EQ (zek::findClass ("SharedElement(Element)"), nullptr);
}

TEST_F (PalvoSDKToolLibraryTest, SharedElementNamesThePlainClassAndWithAParameterAGeneratedOneWithContent)
{
    auto plain = make<SharedElement> ("SharedElement");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getClass(), SharedElement::getStaticClass());
    // The C++ member content exists in a plain shared element too, but the plain class does not
    // declare it, so it cannot be found by name.
    EXPECT_EQ (plain->findVariable ("content"), nullptr);
    EXPECT_EQ (plain->getContentClass(), nullptr);

    // The parameter in the name reaches the class in two forms: the content attribute holds
    // Element itself, and the variable is declared as an owned pointer to Element.
    auto* generated = zek::findClass ("SharedElement(Element)");
    ASSERT_NE (generated, nullptr);
    EXPECT_EQ (generated->getBaseClass(), SharedElement::getStaticClass());
    EXPECT_EQ (generated->getClassAttribute ("content", nullptr), Element::getStaticClass());
    EXPECT_EQ (generated->getStringAttribute ("mainValue", {}), "content");
    auto* declaration = generated->getVariableDeclaration ("content");
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass ("OwnedPointer(Element)"));

    auto shared = make<SharedElement> ("SharedElement(Element)");
    ASSERT_NE (shared, nullptr);
    // The declared variable is bound to the C++ member, so access by name and by member reach the
    // same pointer.
    EXPECT_EQ (shared->findVariable ("content"), &shared->content);
    EXPECT_EQ (shared->getContentClass(), Element::getStaticClass());
}

//==============================================================================
TEST_F (PalvoSDKToolLibraryTest, NoiseClassesCarryTheirSourcesAndIncludesBesideThemAndTheirDefaults)
{
    struct Source { const char* cls; const char* attribute; const char* file; };
    const Source sources[] =
    {
        { "NoiseFunction", "shaderSourceCode", "NoiseFunction.pglsl" },
        { "ProcessedNoiseFunction", "shaderSourceCode", "ProcessedNoiseFunction.pglsl" },
    };

    for (auto& source : sources)
    {
        SCOPED_TRACE (source.file);
        auto* cls = zek::findClass (source.cls);
        // The path of a source stands in a second attribute, named like the first with Origin
        // added: shaderSourceCode has shaderSourceCodeOrigin.
        const auto origin = cls->getStringAttribute (juce::String (source.attribute) + "Origin", {});
        EXPECT_TRUE (origin.endsWith (juce::String ("Libraries/PalvoSDK/Tool/") + source.file)) << origin;
        const auto text = cls->getStringAttribute (source.attribute, {});
        EXPECT_TRUE (text.isNotEmpty());
        // The attribute is compared with the whole file at the path it names, so the two cannot
        // drift apart. The file must be readable at that path when the test runs.
        EXPECT_EQ (text, juce::File (origin).loadFileAsString());
    }

    EXPECT_TRUE (zek::findClass ("NoiseFunction")->getStringAttribute ("shaderSourceCode", {}).contains ("interface NoiseFunction"));

    // The noise building blocks are the graphics module's include, which the function names.
    EXPECT_FALSE (zek::findClass ("NoiseFunction")->hasAttribute ("shaderIncludeNoiseCommon"));
    EXPECT_TRUE (zek::findClass ("NoiseFunction")->getStringAttribute ("shaderSourceCode", {}).contains ("#include \"NoiseCommon.pglsl\""));
    EXPECT_TRUE (zek::findClass ("GraphicsStandardResources")->getStringAttribute ("shaderIncludeNoiseCommonOrigin", {})
                     .endsWith ("Libraries/PalvoSDK/Graphics/NoiseCommon.pglsl"));
    EXPECT_TRUE (zek::findClass ("ProcessedNoiseFunction")->getStringAttribute ("shaderSourceCode", {})
                     .contains ("struct ProcessedNoiseFunction : NoiseFunction"));

    // Set up before the first processed noise is made, so that it catches anything reported while
    // the object is built.
    graphics::test::ReportCollector reports;
    auto noise = make<ProcessedNoiseFunction> ("ProcessedNoiseFunction");
    ASSERT_NE (noise, nullptr);
    // Without a Perlin class there is nothing to put in, and the pointer simply stays empty.
    EXPECT_EQ (noise->function.get(), nullptr);
    EXPECT_DOUBLE_EQ (noise->fractalize.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (noise->frequencyMultiplier.getValue(), 0.5);
    EXPECT_EQ (noise->octaves.getValue(), 1);
    EXPECT_EQ (noise->anchor.getClass(), zek::findClass ("Anchor3d"));
    EXPECT_DOUBLE_EQ (noise->anchor.getYValue(), 0.5);
    EXPECT_EQ (noise->scale.getClass(), zek::findClass ("Size3d(PositiveReal)"));
    EXPECT_TRUE (noise->scale.linked.getValue());
    EXPECT_DOUBLE_EQ (noise->scale.getValues().z, 1.0);
    EXPECT_FALSE (noise->absolute.getValue());

    const juce::StringArray order { "function", "scale", "anchor", "seed", "fractalize", "octaves", "frequencyMultiplier",
                                    "absolute", "brightness", "contrast", "gamma" };
    auto* cls = ProcessedNoiseFunction::getStaticClass();
    // Asserted first because the loop uses the size of order as its bound and reads that many
    // declarations past the inherited ones.
    ASSERT_EQ (cls->getNumVariables() - cls->getNumInheritedVariables(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (cls->getVariableDeclarationAt (cls->getNumInheritedVariables() + i)->getName(), order[i]);

    // No library declares the plug-ins' Perlin noise: nothing reports it; once one does, a new
    // processed noise holds one.
    EXPECT_FALSE ((reports.errors.joinIntoString ("\n") + reports.warnings.joinIntoString ("\n")).contains ("PerlinNoiseFunction"));
    ScopedTestClasses perlin ("PerlinTests", { zek::registerClass<SharedTestPerlinClass> ("PerlinNoiseFunction") });
    // New objects copy the default instance, made above before the plug-in came.
    cls->resetDefaultObject();
    auto withPerlin = make<ProcessedNoiseFunction> ("ProcessedNoiseFunction");
    ASSERT_NE (withPerlin->function.get(), nullptr);
    EXPECT_EQ (withPerlin->function.get()->getClass(), zek::findClass ("PerlinNoiseFunction"));
    // The parent is the pointer variable inside this object. A noise still parented to the default
    // instance's pointer would fail here.
    EXPECT_EQ (withPerlin->function.get()->getParent(), &withPerlin->function);
}

//==============================================================================
TEST_F (PalvoSDKToolLibraryTest, WrappingAnElementGivesASharedElementOfTheClassRightBelowItsBase)
{
    ScopedTestClasses classes ("SharedTests", sharedTestRows());

    // The shared class is named after the ancestor right below AnnotatedElement or Element.
    // SharedTestBlurLayer climbs to SharedTestLayer, whose base is AnnotatedElement, and stops
    // there; SharedTestGlowEffect climbs to SharedTestEffect, whose base is Element. A class
    // already at that level is used as it is.
    struct Case { const char* element; const char* sharedClass; };
    const Case cases[] =
    {
        { "SharedTestBlurLayer", "SharedElement(SharedTestLayer)" },
        { "SharedTestLayer", "SharedElement(SharedTestLayer)" },
        { "SharedTestGlowEffect", "SharedElement(SharedTestEffect)" },
        { "SharedTestEffect", "SharedElement(SharedTestEffect)" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // Released because the source pointer below takes ownership; the raw pointer stays useful
        // for comparing addresses afterwards.
        auto* element = make<Element> (c.element).release();
        ASSERT_NE (element, nullptr);
        element->label.setValue ("Mine");
        element->colorLabel.setRGB (1.0, 0.5, 0.0);
        auto source = makePointer ("Element", element);
        auto target = makePointer ("SharedElement");

        // Found by the object model for that pair of pointer classes.
        auto* converter = zek::ObjectConverters::getInstance()->findConverter (*source, target->getClass());
        ASSERT_NE (converter, nullptr);
        EXPECT_EQ (converter->getClass(), ElementToSharedElement::getStaticClass());
        ASSERT_TRUE (converter->convert (zek::getCurrentExecutionContext(), *source, *target));

        auto* shared = dynamic_cast<SharedElement*> (target->get());
        ASSERT_NE (shared, nullptr);
        EXPECT_EQ (shared->getClass(), zek::findClass (c.sharedClass));
        // The address must match: the element itself is moved into the shared element, not copied,
        // and its parent becomes the content pointer.
        EXPECT_EQ (shared->getContent(), element);
        EXPECT_EQ (element->getParent(), &shared->content);
        // Label and colour are carried over to the wrapper, so it looks like the element it now
        // stands for.
        EXPECT_EQ (shared->label.get(), "Mine");
        EXPECT_EQ (shared->colorLabel.getColour(), element->colorLabel.getColour());
    }

    // No class in means no class out, so callers need no check for null before asking.
    EXPECT_EQ (getSharedContentClass (nullptr), nullptr);
}

TEST_F (PalvoSDKToolLibraryTest, WrappingASharedElementMovesItsContentAndNothingWrapsNothing)
{
    ScopedTestClasses classes ("SharedTests", sharedTestRows());
    // Fetched by its own class, so one converter serves all the source and target pairs of this
    // test.
    auto* converter = zek::ObjectConverters::getInstance()->findConverterOfClass (ElementToSharedElement::getStaticClass());
    ASSERT_NE (converter, nullptr);
    auto& context = zek::getCurrentExecutionContext();

    // Released into source below, which keeps it alive through the conversions, so old can still
    // be read once its content has moved.
    auto* old = make<SharedElement> ("SharedElement(SharedTestLayer)").release();
    auto* layer = make<Element> ("SharedTestBlurLayer").release();
    old->content.set (layer, false);
    old->label.setValue ("Old");
    old->colorLabel.setRGB (0.0, 0.0, 1.0);
    auto source = makePointer ("Element", old);
    auto target = makePointer ("SharedElement");

    ASSERT_TRUE (converter->convert (context, *source, *target));
    auto* shared = dynamic_cast<SharedElement*> (target->get());
    ASSERT_NE (shared, nullptr);
    // A new shared element is made even though the source already is one; only the content moves,
    // which leaves old empty.
    EXPECT_NE (shared, old);
    EXPECT_EQ (shared->getClass(), zek::findClass ("SharedElement(SharedTestLayer)"));
    EXPECT_EQ (shared->getContent(), layer);
    EXPECT_EQ (old->content.get(), nullptr);
    EXPECT_EQ (shared->label.get(), "Old");
    EXPECT_EQ (shared->colorLabel.getColour(), old->colorLabel.getColour());

    // An empty shared element gives nothing and the target keeps what it had.
    ASSERT_TRUE (converter->canConvert (*source));
    EXPECT_FALSE (converter->convert (context, *source, *target));
    EXPECT_EQ (target->get(), shared);

    // An empty source empties the target.
    auto empty = makePointer ("Element");
    EXPECT_TRUE (converter->canConvert (*empty));
    EXPECT_TRUE (converter->convert (context, *empty, *target));
    EXPECT_EQ (target->get(), nullptr);
}

TEST_F (PalvoSDKToolLibraryTest, ASharedElementStandsForItsContent)
{
    ScopedTestClasses classes ("SharedTests", sharedTestRows());
    auto shared = make<SharedElement> ("SharedElement(SharedTestEffect)");
    zek::SuccessStatus status;

    // Empty: named after its content class, sound, with nothing to stand for.
    EXPECT_EQ (shared->getDefaultName(), "Test Effect");
    EXPECT_TRUE (shared->checkStatus (status));
    EXPECT_EQ (shared->getIntensityVariable(), nullptr);
    EXPECT_EQ (shared->getProxiedElement(), nullptr);
    EXPECT_EQ (make<SharedElement> ("SharedElement(Element)")->getDefaultName(), Element::getStaticClass()->getName());
    EXPECT_EQ (make<SharedElement> ("SharedElement")->getDefaultName(), SharedElement::getStaticClass()->getName());

    // Released into the content pointer below, which owns it from then on, while the raw pointer
    // is used to change its label and status.
    auto* layer = make<SharedTestLayer> ("SharedTestLayer").release();
    layer->label.setValue ("Backdrop");
    auto layerShared = make<SharedElement> ("SharedElement(SharedTestLayer)");
    layerShared->content.set (layer, false);
    // With content present, its label takes the place of the class name.
    EXPECT_EQ (layerShared->getDefaultName(), "Backdrop");
    EXPECT_EQ (layerShared->getIntensityVariable(), &layer->opacity);
    EXPECT_EQ (layerShared->getProxiedElement(), layer);

    // The content's error is its own.
    layer->status.setError ("Missing file");
    // The false result covers warnings as well as errors; the status object tells which one it is
    // and carries the content's message. It is reused for each call, so every check must overwrite
    // it.
    EXPECT_FALSE (layerShared->checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "Missing file");
    layer->status.setWarning ("Slow");
    EXPECT_FALSE (layerShared->checkStatus (status));
    EXPECT_TRUE (status.isWarning());
    layer->status.set (zek::SuccessState::success, {});
    EXPECT_TRUE (layerShared->checkStatus (status));
    EXPECT_TRUE (status.isSuccess());

    // Visitors reach it through their shared-element operation.
    EXPECT_EQ (getElementKind (layerShared->getClass()), ElementKind::SharedElement);
}

//==============================================================================
TEST_F (PalvoSDKToolLibraryTest, ADocumentBecomesAReferenceToItsFileSecretlyForAScene)
{
    ScopedTestClasses classes ("SharedTests", sharedTestRows());
    // The cast gives null for a missing converter as well as for one of another type, so the one
    // assertion below covers both.
    auto* converter = dynamic_cast<DocumentToReferenceElement*> (
        zek::ObjectConverters::getInstance()->findConverterOfClass (DocumentToReferenceElement::getStaticClass()));
    ASSERT_NE (converter, nullptr);
    EXPECT_EQ (converter->toString(), "Reference");

    // Three documents for three answers: document and scene both hold a layer but only scene is
    // secret, while effects holds content that no reference class stands for.
    auto document = make<Document> ("Document(SharedTestLayer)");
    auto scene = make<Document> ("SharedTestSceneDocument");
    auto effects = make<Document> ("Document(SharedTestEffect)");
    ASSERT_TRUE (document != nullptr && scene != nullptr && effects != nullptr);

    EXPECT_FALSE (converter->isSecret (*document));
    EXPECT_TRUE (converter->isSecret (*scene));
    // Secrecy does not block the conversion: the scene is secret and still converts.
    EXPECT_TRUE (converter->canConvert (*scene));
    EXPECT_FALSE (converter->canConvert (*effects)) << "no reference class for the content";

    auto target = makePointer ("Element");
    ASSERT_TRUE (converter->convert (zek::getCurrentExecutionContext(), *scene, *target));
    auto* reference = dynamic_cast<SharedTestReference*> (target->get());
    ASSERT_NE (reference, nullptr);
    // The class follows the content class of the document, not the document's own class.
    EXPECT_EQ (reference->getClass(), zek::findClass ("ReferenceSharedTestLayer"));
    EXPECT_EQ (reference->getParent(), target.get());
    // The reference is unshared and points outside its own document. The file it names must be the
    // very scene object passed in, so the result is compared by address.
    EXPECT_FALSE (reference->referencer.shared.getValue());
    EXPECT_EQ (reference->referencer.address.location.getValue(), ElementReferenceLocation::external);
    EXPECT_EQ (reference->referencer.address.file.getFile (false), scene.get());

    // The subclass of a content class finds its base's reference class.
    EXPECT_EQ (findReferenceClass (zek::findClass ("SharedTestBlurLayer")),
               zek::findClass ("ReferenceSharedTestLayer"));
    // The search goes up through the bases and gives null when none of them has a reference class.
    // That is the same case as the document refused above.
    EXPECT_EQ (findReferenceClass (zek::findClass ("SharedTestEffect")), nullptr);
}

} // namespace
} // namespace palvo
