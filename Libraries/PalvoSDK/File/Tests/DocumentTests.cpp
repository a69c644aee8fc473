// A document of the data tree: its kind follows its extension, it opens its content from its State
// file (the root element always loading), saves through the volume's storage device, reports what
// fails with the words the user sees, and lends its editability to its content.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "Zek/Application/Program.h"

#include <limits>

namespace palvo
{
namespace
{

/** A composition of the tests: a texture generator with a main animation. */
class DocumentTestCompo : public test::BlankTextureGenerator
{
public:
    // The pointer is a plain member, so the constructor has to tell it which object it belongs to.
    // The following rasterizer and generator below do the same for their own variables.
    DocumentTestCompo()     { mainAnimation.setParent (this); }
    MainAnimationOwnedPointer mainAnimation;
};

class DocumentTestCompoClass : public zek::CppClassOf<DocumentTestCompo, DocumentTestCompoClass>
{
public:
    // The variable is declared under the name that State text uses, which is how an entry such as
    // `mainAnimation = => 'TimelineCue {duration = 4}` reaches the member.
    DocumentTestCompoClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (DocumentTestCompo, mainAnimation, "MainAnimationOwnedPointer", false) } }) {}
};

/** A rasterizer whose canvas follows another canvas, of any real size (`canvasWidth`, `canvasHeight`). */
class DocumentTestFollowingRasterizer : public VideoRasterizer
{
public:
    // Both sizes are variables of the object, so they are parented here and can be set from State
    // text like built-in ones.
    DocumentTestFollowingRasterizer()
    {
        canvasWidth.setParent (this);
        canvasHeight.setParent (this);
    }

    // Hands the two reals on without rounding or clamping. A fractional, negative or huge canvas
    // therefore reaches the document as it is, and the conversion to whole pixels is left to the
    // code under test.
    glm::vec2 getResolution() const override    { return { (float) canvasWidth.getValue(), (float) canvasHeight.getValue() }; }
    // Draws nothing and reports so; the tests read the size and the pixel format of this
    // rasterizer, not its picture.
    bool renderContent (PipelineRenderer*, GraphicsRenderer&) override  { return false; }

    zek::Real canvasWidth, canvasHeight;
};

class DocumentTestFollowingRasterizerClass : public zek::CppClassOf<DocumentTestFollowingRasterizer, DocumentTestFollowingRasterizerClass>
{
public:
    // Deriving from "VideoRasterizer" matters to the State texts below: they set `alphaLayer` and
    // `quality` beside the two sizes declared here, and those entries come from the base class.
    DocumentTestFollowingRasterizerClass()
        : CppClassOf ({ "VideoRasterizer", false, {},
                        { ZEK_VARIABLE (DocumentTestFollowingRasterizer, canvasWidth, "Real", false),
                          ZEK_VARIABLE (DocumentTestFollowingRasterizer, canvasHeight, "Real", false) } }) {}
};

/** A texture generator that renders through a following rasterizer (its variable `output`). */
class DocumentTestFollowingGenerator : public test::BlankTextureGenerator
{
public:
    DocumentTestFollowingGenerator()    { output.setParent (this); }
    DocumentTestFollowingRasterizer output;
};

class DocumentTestFollowingGeneratorClass : public zek::CppClassOf<DocumentTestFollowingGenerator, DocumentTestFollowingGeneratorClass>
{
public:
    // The variable names its class as text, so "DocumentTestFollowingRasterizer" has to be
    // registered as well. The fixture lists the rasterizer before this generator.
    DocumentTestFollowingGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {},
                        { ZEK_VARIABLE (DocumentTestFollowingGenerator, output, "DocumentTestFollowingRasterizer", false) } }) {}
};

/** A plain element no document stores. */
class DocumentTestLooseElementClass : public zek::CppClassOf<AnnotatedElement, DocumentTestLooseElementClass>
{ public: DocumentTestLooseElementClass() : CppClassOf ({ "AnnotatedElement", false, {}, {} }) {} };

/** The State text of a document whose content is a DocumentTestCompo labelled label, with the
    entries before and after it. */
juce::String documentTestText (const juce::String& label, const juce::String& contentEntries = {},
                               const juce::String& before = {}, const juce::String& after = {})
{
    // The pieces are joined without any separator: `before` has to end with ", " while
    // `contentEntries` and `after` have to begin with it. With the label "Gone" alone the result
    // is `{content = => 'DocumentTestCompo {label = "Gone"}}`. The label goes in unescaped, so it
    // must hold no quotes.
    return "{" + before + "content = => 'DocumentTestCompo {label = \"" + label + "\"" + contentEntries + "}" + after + "}";
}

// Adds the test classes to the file tree of the base fixture. Tests either put a State text on
// disk and open it, or start from an element through addUnsavedDocument, and then read the outcome
// from `status`, from the logged `lines` and from the document's variables.
class SdkDocumentTest : public filetest::EngineFileTreeTest
{
protected:
    // Members are destroyed after this body and before the base class, so leaving the clearing to
    // the base would let documents and their contents outlive the registration of their classes.
    ~SdkDocumentTest() override
    {
        // Before the test classes go.
        clearTrees();
    }

    /** A new unsaved document for a new DocumentTestCompo, among the data root's unsaved documents. */
    Document& addUnsavedDocument (const juce::String& documentName)
    {
        // The element is handed over as a raw pointer because the document made from it becomes
        // its owner. The class must already be registered under this name, since the result of the
        // lookup is used unchecked.
        auto* element = dynamic_cast<Element*> (zek::findClass ("DocumentTestCompo")->createObject());
        auto* document = Document::createForElement (*element, documentName, &root->unsavedDocuments);

        // GoogleTest's ASSERT macros need a function returning void, and this one returns a
        // reference, so a failure is thrown instead and ends the test that called.
        if (document == nullptr)
            throw std::runtime_error ("no document");

        // Listing the document here is what makes it an unsaved one; the first save moves it from
        // this list into the folder of its file.
        root->unsavedDocuments.append (document, true);
        return *document;
    }

    // Shared by the open calls of a test, so it has to be checked before the next call overwrites
    // it.
    zek::SuccessStatus status;
    // Holds the registrations for the lifetime of one test. State texts, findClass and class
    // expressions such as "Document(DocumentTestLooseElement)" all rely on these names.
    const enginetest::ScopedTestClasses classes { "DocumentTests",
                                                  { zek::registerClass<DocumentTestCompoClass> ("DocumentTestCompo"),
                                                    zek::registerClass<DocumentTestLooseElementClass> ("DocumentTestLooseElement"),
                                                    zek::registerClass<DocumentTestFollowingRasterizerClass> ("DocumentTestFollowingRasterizer"),
                                                    zek::registerClass<DocumentTestFollowingGeneratorClass> ("DocumentTestFollowingGenerator") } };
};

//==============================================================================
TEST_F (SdkDocumentTest, TheKindOfADocumentFollowsItsExtensionAndTheClassOfItsContent)
{
    // A null `className` means that the file is expected to be no document at all; `name` is not
    // read in that case.
    struct Case { const char* fileName; const char* className; const char* name; };
    const Case cases[] =
    {
        { "Intro.compo",   "Document(TextureGenerator)", "Intro" },
        { "Intro.COMPO",   "Document(TextureGenerator)", "Intro" },
        { "Stage.scene",   "SceneDocument",              "Stage" },
        { "Spot.light",    "Document(Light)",            "Spot" },
        { "Title.layer",   "Document(Layer)",            "Title" },
        { "Show.project",  "ProjectDocument",            "Show" },
        { "Grade.2dm",     "Document(TextureModifier)",  "Grade" },
        { "Intro.txt",     nullptr,                      nullptr },
        { "Intro.shg",     "Document(ShapeGenerator)",   "Intro" },
        { "Wave.shm",      "Document(ShapeModifier)",    "Wave" },
        { "Fill.shr",      "Document(ShapeRenderer)",    "Fill" },
        { "Floor.3dg",     "Document(GeometryGenerator)", "Floor" },
        { "Bend.3dm",      "Document(GeometryModifier)", "Bend" },
        { "Chrome.3dr",    "Document(GeometryLayerUser)", "Chrome" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        const auto path = mediaFolder.getChildFile (c.fileName);
        // The file has to exist, but "x" is no State of any kind, so the class found can come from
        // the extension alone.
        ASSERT_TRUE (path.replaceWithText ("x"));
        const auto file = File::createForNativeFile (path);
        ASSERT_NE (file, nullptr);
        auto* document = dynamic_cast<Document*> (file.get());

        // An unknown extension still gives a File, as asserted above, just not a Document.
        if (c.className == nullptr)
        {
            EXPECT_EQ (document, nullptr);
            // The extension is rebuilt in the lower-case form: ".txt" loses its dot, is lowered to
            // "txt" and gets the dot back.
            EXPECT_EQ (Document::createForExtension (path, "." + path.getFileExtension().substring (1).toLowerCase()), nullptr);
            continue;
        }

        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getClass()->getClassExpressionText(), c.className);
        EXPECT_EQ (document->name.get(), c.name);
        EXPECT_EQ (document->getName(), c.fileName);
        // Finding the kind ignores case, while this method strips the extension only in its
        // lower-case spelling: "Intro.compo" gives "Intro", but "Intro.COMPO" comes back whole
        // even though the `name` variable is "Intro" for both.
        EXPECT_EQ (document->getNameWithoutDocumentExtension(), juce::String (c.fileName) == "Intro.COMPO" ? "Intro.COMPO" : c.name);
        // Removed within the loop so that "Intro.compo" and "Intro.COMPO" do not meet on a file
        // system that ignores case.
        path.deleteFile();
    }

    struct ElementCase { const char* elementClass; const char* documentClass; };
    // A concrete element class leads to the document class of its family: PlaneGeometryGenerator
    // is stored by Document(GeometryGenerator). GroupGeometryLayerUser is the exception in this
    // table, with a document class of its own instead of Document(GeometryLayerUser).
    const ElementCase elementCases[] =
    {
        { "DocumentTestCompo",        "Document(TextureGenerator)" },
        { "Scene",                    "SceneDocument" },
        { "Project",                  "ProjectDocument" },
        { "PlaneGeometryGenerator",   "Document(GeometryGenerator)" },
        { "ShaderVertexGeometryModifier(Homogeneous2dVertexModifier)", "Document(GeometryModifier)" },
        { "GroupGeometryLayerUser",   "Document(GroupGeometryLayerUser)" },
        { "DocumentTestLooseElement", nullptr },
    };

    for (const auto& c : elementCases)
    {
        SCOPED_TRACE (c.elementClass);
        auto* cls = Document::getDocumentClassForElementClass (zek::findClass (c.elementClass));
        // Classes are compared by address, which works because the registry gives one class object
        // per name.
        EXPECT_EQ (cls, c.documentClass != nullptr ? zek::findClass (c.documentClass) : nullptr);
    }

    EXPECT_EQ (Document::getDocumentClassForElementClass (nullptr), nullptr);

    // A document made for an element owns it; an element no document stores gets none.
    auto& document = addUnsavedDocument ("Made");
    EXPECT_EQ (document.name.get(), "Made");
    // The parent of the content is the owning pointer inside the document, not the document
    // itself, so code that walks up from the content meets `content` first.
    EXPECT_EQ (document.getContent()->getParent(), &document.content);
    EXPECT_EQ (Document::getDocumentExtension (document), "compo");
    EXPECT_TRUE (document.isUnsaved());
    EXPECT_FALSE (document.hasNativeFile());
    // With no native file there is nothing to read the State from, and the answer is an empty path
    // rather than a guess from the name.
    EXPECT_EQ (document.getContentFile(), juce::File());

    // The refused element is not taken over by createForElement, so the test has to keep owning
    // it.
    std::unique_ptr<Element> loose (dynamic_cast<Element*> (zek::findClass ("DocumentTestLooseElement")->createObject()));
    EXPECT_EQ (Document::createForElement (*loose, "Loose", nullptr), nullptr);
}

TEST_F (SdkDocumentTest, TheClassesDeclareTheSixteenVariablesAndTheGeneratedOnesTheirContent)
{
    // The order is part of the check, since entry i is compared with the variable at index first +
    // i. The first sixteen belong to every document; `uiState` and `content` close the list, and
    // the class of `content` is what differs between generated document classes.
    const std::pair<const char*, const char*> declared[] =
    {
        { "name", "String" }, { "author", "String" }, { "description", "XmlElement" }, { "imagePath", "String" },
        { "softwareVersion", "SoftwareVersion" }, { "codec", "String" }, { "resolution", "PixelSize" },
        { "pixelFormat", "PixelFormat" }, { "timeBase", "Rational" }, { "length", "Seconds" }, { "hasBeenEdited", "Trigger" },
        { "hasUnsavedChanges", "Boolean" }, { "versions", "StringVector" }, { "numGraphicsUsers", "PositiveInteger" },
        { "fileDependencies", "FileSelection" }, { "refreshFileDependencies", "Trigger" },
        { "uiState", "State" }, { "content", "OwnedPointer(TextureGenerator)" },
    };

    auto* cls = zek::findClass ("Document(TextureGenerator)");
    ASSERT_NE (cls, nullptr);
    // Inherited variables take the lowest indexes, so the count of CompositeFile is also the index
    // of the first variable a document adds.
    const auto first = zek::findClass ("CompositeFile")->getNumVariables();
    ASSERT_EQ (cls->getNumVariables() - first, (int) std::size (declared));
    // Since Document itself cannot be created, the test goes on with the generated class for
    // texture generators.
    EXPECT_TRUE (zek::findClass ("Document")->isAbstract());

    std::unique_ptr<Document> document (dynamic_cast<Document*> (cls->createObject()));
    ASSERT_NE (document, nullptr);

    for (int i = 0; i < (int) std::size (declared); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (first + i);
        SCOPED_TRACE (declared[i].first);
        EXPECT_EQ (declaration->getName(), declared[i].first);
        EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (declared[i].second));
        // Read-only are the entries 1 to 7, `author` to `pixelFormat`, and 10 to 14,
        // `hasBeenEdited` to `fileDependencies`. That leaves `name`, `timeBase`, `length`,
        // `refreshFileDependencies`, `uiState` and `content` writable.
        EXPECT_EQ (declaration->isReadOnly(), (i >= 1 && i <= 7) || (i >= 10 && i <= 14));
        // Lookup by name and lookup by index must end at the same object; a declaration bound to
        // the wrong member would show here.
        EXPECT_EQ (document->findVariable (declared[i].first), cls->getVariable (*document, first + i));
    }

    EXPECT_EQ (document->content.getClass(), zek::findClass ("OwnedPointer(TextureGenerator)"));
    EXPECT_EQ (document->findVariable ("history"), &document->history);
    EXPECT_EQ (document->getFileContentClass(), TextureGenerator::getStaticClass());
    // The denominator starts at 1, so the ratio is defined even before a file has been opened.
    EXPECT_EQ (document->timeBase.q.getValue(), 1);

    for (auto* name : { "DocumentVector", "DocumentSelection" })
        EXPECT_NE (zek::findClass (name), nullptr) << name;
}

//==============================================================================
TEST_F (SdkDocumentTest, OpeningLoadsTheContentActiveAndRefreshesWhatTheDocumentTellsOfIt)
{
    // `contentEntries` goes inside the braces of the content, right after its label, which is why
    // it begins with a comma.
    struct Case { const char* label; const char* contentEntries; };
    const Case cases[] =
    {
        { "Saved inactive", ", loading = \"inactive\"" },
        { "Saved requested", ", loading = \"activationRequested\"" },
        { "Without loading", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto& document = addMediaDocument (juce::String (c.label) + ".compo",
                                          documentTestText (c.label, c.contentEntries,
                                                            "softwareVersion = {programName = \"Palvo\", commitHash = \"abc\"}, "));
        // Messages pile up over a test, so they are cleared right before the call whose output is
        // checked.
        lines.clear();
        ASSERT_TRUE (document.open (status, {})) << lines.joinIntoString ("\n");
        auto* element = dynamic_cast<Element*> (document.getContent());
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->label.get(), c.label);
        // Whatever `loading` was saved as, the root element ends up active. Without this a file
        // saved while inactive would open to a content that does not run.
        EXPECT_EQ (element->loading.getValue(), zek::ActivationState::active);
        EXPECT_EQ (document.softwareVersion.commitHash.get(), "abc");
        // The codec is derived from the version stored in the file, so it tells which program
        // wrote the document and not which one opened it.
        EXPECT_EQ (document.codec.get(), "Palvo " + document.softwareVersion.toString());
        EXPECT_TRUE (document.isLoaded());
        // The opening is logged as a scope, and "enter" marks its beginning.
        EXPECT_TRUE (lines.contains ("enter Open " + juce::String (c.label) + ".compo")) << lines.joinIntoString ("\n");
        EXPECT_TRUE (filetest::linesContaining (lines, "warning").isEmpty()) << lines.joinIntoString ("\n");
    }

    // The description tool, the main timeline: author, image, length (never negative) and time base.
    auto& described = addMediaDocument ("Described.compo",
        documentTestText ("Described", ", tools = {=> 'DescriptionTool {author = \"Ada\", image = {path = \"Media/pic.png\"}}}"
                                       ", mainAnimation = => 'TimelineCue {duration = 12.5, timeBase = {p = 25, q = 1}}"));
    ASSERT_TRUE (described.open (status, {}));
    // These values are saved inside the content, in its description tool and main animation, and
    // opening copies them up to the document. That way a browser can show them without looking
    // into the content.
    EXPECT_EQ (described.author.get(), "Ada");
    EXPECT_EQ (described.imagePath.get(), "Media/pic.png");
    EXPECT_EQ (described.length.getValue(), 12.5);
    EXPECT_EQ (described.timeBase.p.getValue(), 25);
    EXPECT_EQ (described.timeBase.q.getValue(), 1);
    EXPECT_TRUE (described.getInformation().getText().contains ("Author: Ada\n"));

    auto& backwards = addMediaDocument ("Backwards.compo", documentTestText ("Backwards", ", mainAnimation = => 'TimelineCue {duration = -3}"));
    ASSERT_TRUE (backwards.open (status, {}));
    // The duration of -3 is clamped to 0, so users of `length` need not expect negative values.
    EXPECT_EQ (backwards.length.getValue(), 0.0);

    // Closing drops the content and forgets unsaved changes.
    backwards.hasUnsavedChanges.setValue (true);
    lines.clear();
    // Nothing is saved on this path: the content goes and the flag is reset with it, so a caller
    // that wants to keep the changes has to save first.
    backwards.unload();
    EXPECT_FALSE (backwards.isLoaded());
    EXPECT_FALSE (backwards.hasUnsavedChanges.getValue());
    EXPECT_TRUE (lines.contains ("enter Close document Media/Backwards.compo")) << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentTest, EntriesThatAreNotTheDocumentsOwnAreIgnoredOrWarnedAbout)
{
    // `signature` is an entry the document accepts and passes over in silence, unlike the unknown
    // `x` below.
    auto& signed_ = addMediaDocument ("Signed.compo", documentTestText ("Signed", {}, "signature = \"abc\", "));
    lines.clear();
    EXPECT_TRUE (signed_.open (status, {}));
    EXPECT_TRUE (filetest::linesContaining (lines, "warning").isEmpty()) << lines.joinIntoString ("\n");

    auto& strange = addMediaDocument ("Strange.compo", documentTestText ("Strange", {}, "x = 1, "));
    lines.clear();
    // The result is false for a mere warning too. To learn whether there is a content, callers
    // have to ask isLoaded or tell warnings from errors through `status`.
    EXPECT_FALSE (strange.open (status, {}));
    EXPECT_TRUE (strange.isLoaded()) << "it opens all the same";
    EXPECT_EQ (filetest::linesContaining (lines, "Unknown variable x in Document(TextureGenerator)").size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (status.isWarning());
    EXPECT_EQ (status.getMessage(), "Some warnings happened when loading the state");

    // A scene document reads its targets instead.
    const auto scenePath = mediaFolder.getChildFile ("Stage.scene");
    // `targets` is known to scene documents, so the opening succeeds fully where a plain document
    // would report an unknown variable.
    ASSERT_TRUE (scenePath.replaceWithText ("{targets = {a = 1}, content = => 'Scene {label = \"Stage\"}}"));
    auto* scene = dynamic_cast<SceneDocument*> (root->getFile (scenePath, false));
    ASSERT_NE (scene, nullptr);
    EXPECT_TRUE (scene->open (status, {}));
    EXPECT_EQ (scene->getTargetsState()->getNumVariables(), 1);

    // A document written by a newer program opens, with a warning.
    auto* program = zek::Program::getInstance();
    ASSERT_NE (program, nullptr);
    // One above the major version of the running program, so the file counts as newer however far
    // that version has moved on.
    auto& newer = addMediaDocument ("Newer.compo",
                                   documentTestText ("Newer", {}, "softwareVersion = {programName = \"Palvo\", majorVersion = "
                                                                  + juce::String (program->softwareVersion.majorVersion.getValue() + 1) + "}, "));
    lines.clear();
    // This warning is logged but does not lower the result, in contrast to an unknown variable,
    // which makes open return false.
    EXPECT_TRUE (newer.open (status, {}));
    // The message is checked in two halves because the version number stands between them.
    EXPECT_EQ (filetest::linesContaining (lines, "warning \"Newer.compo\" was created with a newer version of ").size(), 1) << lines.joinIntoString ("\n");
    EXPECT_EQ (filetest::linesContaining (lines, ". It might not work as expected on this version of Palvo.").size(), 1);
}

TEST_F (SdkDocumentTest, AFileThatCannotGiveAContentLeavesTheDocumentAsItWas)
{
    struct Case { const char* fileName; const char* text; const char* error; };
    // The first text breaks off with its braces open and fails in the parser. The other three
    // parse well but offer no usable content: the entry is absent, is a number, or is a pointer to
    // nothing.
    const Case cases[] =
    {
        { "Garbage.compo",    "{content = => 'DocumentTestCompo {", "Could not parse file" },
        { "NoContent.compo",  "{uiState = {}}",                     "Could not find document content" },
        { "NotPointer.compo", "{content = 5}",                      "Could not find document content" },
        { "Empty.compo",      "{content = => void}",                "Could not find document content" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        auto& document = addMediaDocument (c.fileName, c.text);
        auto* kept = dynamic_cast<Element*> (zek::findClass ("DocumentTestCompo")->createObject());
        // The document gets a content before the failing call, so that the check at the end can
        // tell "left alone" from "emptied". Opening therefore has to read the new content
        // completely before it replaces the old one.
        document.content.set (kept, true);

        EXPECT_FALSE (document.open (status, {}));
        EXPECT_TRUE (status.isError());
        EXPECT_EQ (status.getMessage(), c.error);
        EXPECT_EQ (document.getContent(), kept);
    }

    // A file that went missing.
    auto& gone = addMediaDocument ("Gone.compo", documentTestText ("Gone"));
    // The file goes after its document was made, so the failure arises in open itself. A missing
    // file is reported with the same words as an unreadable one.
    ASSERT_TRUE (mediaFolder.getChildFile ("Gone.compo").deleteFile());
    EXPECT_FALSE (gone.open (status, {}));
    EXPECT_EQ (status.getMessage(), "Could not parse file");
    EXPECT_FALSE (gone.isLoaded());
}

TEST_F (SdkDocumentTest, OpeningTakesTheSizeAndPixelFormatOfTheContentsVideoRasterizer)
{
    using Space = graphics::PixelColorSpace;
    using Component = zek::BufferComponentType;
    // The greatest width or height that fits the document's resolution, 2147483647.
    constexpr auto largest = std::numeric_limits<juce::int32>::max();

    struct Case { const char* label; const char* content; juce::int32 width, height; juce::int64 colorSpace, componentType; };
    // `alphaLayer = false` turns rgba into rgb, and `pixelType` picks the component type, with
    // int8 when the text names none. Sizes are cut, not rounded: 1279.75 by 719.5 gives 1279 by
    // 719. Beyond the range they are clamped: -3.5 becomes 0 and 1.0e12 becomes 2147483647.
    const Case cases[] =
    {
        { "Compo with alpha", "'Compo {rasterizer = {resolution = {preset = \"custom\", width = 1280, height = 720}}}",
          1280, 720, Space::rgba, Component::int8 },
        { "Opaque HDR compo", "'Compo {rasterizer = {resolution = {preset = \"custom\", width = 640, height = 360}, alphaLayer = false, "
                              "quality = {automatic = false, pixelType = \"hdr16Bits\"}}}",
          640, 360, Space::rgb, Component::float16 },
        { "Deep compo", "'Compo {rasterizer = {resolution = {preset = \"custom\", width = 32, height = 16}, "
                        "quality = {automatic = false, pixelType = \"hdr32Bits\"}}}",
          32, 16, Space::rgba, Component::float32 },
        { "Fractional canvas", "'DocumentTestFollowingGenerator {output = {canvasWidth = 1279.75, canvasHeight = 719.5, alphaLayer = false, "
                               "quality = {automatic = false, pixelType = \"clamped10Bits\"}}}",
          1279, 719, Space::rgb, Component::int2_10_10_10 },
        { "Canvas out of range", "'DocumentTestFollowingGenerator {output = {canvasWidth = -3.5, canvasHeight = 1.0e12, "
                                 "quality = {automatic = false, pixelType = \"clamped16Bits\"}}}",
          0, largest, Space::rgba, Component::int16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto& document = addMediaDocument (juce::String (c.label) + ".compo", "{content = => " + juce::String (c.content) + "}");
        lines.clear();
        ASSERT_TRUE (document.open (status, {})) << lines.joinIntoString ("\n");
        EXPECT_EQ (document.resolution.width.getValue(), c.width);
        EXPECT_EQ (document.resolution.height.getValue(), c.height);
        EXPECT_EQ (document.pixelFormat.colorSpace.getValue(), c.colorSpace);
        // The flag is set for the opaque rgb cases too; it does not depend on the alpha layer.
        EXPECT_EQ (document.pixelFormat.flags.getValue(), graphics::PixelFormat::premultipliedAlpha);
        EXPECT_EQ (document.pixelFormat.subSampling.getValue(), graphics::PixelSubSampling::none);
        EXPECT_EQ (document.pixelFormat.componentType.getValue(), c.componentType);
        EXPECT_EQ (document.pixelFormat.compression.getValue(), graphics::PixelCompression::none);
    }

    // A content without a rasterizer leaves both as they were.
    auto& plain = addMediaDocument ("Plain.compo", documentTestText ("Plain"));
    // A width no default would give, so that finding 7 after opening proves it was not touched.
    // The pixel format checked below still has its initial values.
    plain.resolution.width.setValue (7);
    ASSERT_TRUE (plain.open (status, {}));
    EXPECT_EQ (plain.resolution.width.getValue(), 7);
    EXPECT_EQ (plain.pixelFormat.flags.getValue(), 0);
    EXPECT_EQ (plain.pixelFormat.colorSpace.getValue(), Space::grayScale);
}

TEST_F (SdkDocumentTest, AFolderDocumentReadsItsContentFileAndTellsWhatItKnowsWithoutOpening)
{
    const auto folder = mediaFolder.getChildFile ("Folder.compo");
    // The document is a directory here, and the extension in the directory's name is what makes it
    // a composition. Its State lies in the file ".content" inside.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile (".content").replaceWithText (
        documentTestText ("In a folder", ", mainAnimation = => 'TimelineCue {duration = 4, timeBase = {p = 30, q = 1}}")));
    ASSERT_TRUE (folder.getChildFile ("Image.png").replaceWithText ("png"));
    auto* document = dynamic_cast<Document*> (root->getFile (folder, false));
    ASSERT_NE (document, nullptr);

    EXPECT_EQ (document->getContentFile(), folder.getChildFile (".content"));
    ASSERT_TRUE (document->open (status, {}));
    EXPECT_EQ (dynamic_cast<Element&> (*document->getContent()).label.get(), "In a folder");
    // Lists what the folder holds: "Image.png" counts as a sub-file, while ".content" is left out
    // as the document's own State.
    document->updateContent (rendering.getExecutionContext());
    EXPECT_EQ (document->getNumSubFiles(), 1) << "its sub-files, not its State";

    // Its modification time is the later of the folder's and its State's.
    const juce::Time early (2020, 0, 1, 0, 0), late (2024, 0, 1, 0, 0);
    // Months count from zero in juce::Time, so both dates are the first of January. The folder
    // gets the older one, so a document that looked at its folder alone would miss a change of its
    // State.
    ASSERT_TRUE (folder.setLastModificationTime (early));
    ASSERT_TRUE (folder.getChildFile (".content").setLastModificationTime (late));
    // Compared in whole seconds because file systems may keep times less finely than milliseconds.
    EXPECT_EQ (document->getModificationTime().toMilliseconds() / 1000, late.toMilliseconds() / 1000);

    // What the folder cache keeps of it, and what it tells of its media.
    const std::pair<zek::Object*, bool> cached[] =
    {
        { &document->author, true }, { &document->codec, true }, { &document->resolution, true }, { &document->timeBase, true },
        { &document->length, true }, { &document->name, false }, { &document->hasUnsavedChanges, false }, { &document->uiState, false },
    };

    // Each variable gets a declarator of its own, which notes whether it lies inside what the
    // document declares. Facts derived from the content are cached; the name, the unsaved flag and
    // the interface state are not.
    for (const auto& [variable, kept] : cached)
    {
        IsInsideVariableDependenciesDeclarator declarator (*variable);
        document->declareCachedVariables (declarator);
        EXPECT_EQ (declarator.isInside(), kept) << variable->getName();
    }

    // Most slots are filled with addresses of the document's own variables, so the record must not
    // be used after the document is gone. The length is an exception and is copied as a number.
    MediaProperties record;
    document->bindMediaProperties (record);
    EXPECT_EQ (record.codec, &document->codec);
    EXPECT_EQ (record.width, &document->resolution.width);
    EXPECT_EQ (record.timeBase, &document->timeBase);
    EXPECT_EQ (record.pixelFormat, &document->pixelFormat) << "a composition's";
    EXPECT_EQ (record.lengthInSeconds, 4.0);
    EXPECT_EQ (record.author, &document->author);

    // Without a time base or a length the slots stay empty; an unsaved document is as old as the program.
    auto& unsaved = addUnsavedDocument ("Fresh");
    MediaProperties fresh;
    unsaved.bindMediaProperties (fresh);
    // A null pointer tells a reader that no time base is known, which the document's own variable
    // could not express.
    EXPECT_EQ (fresh.timeBase, nullptr);
    EXPECT_EQ (fresh.lengthInSeconds, 0.0);
    EXPECT_EQ (unsaved.getModificationTime(), program.startTime.getValue());
}

//==============================================================================
TEST_F (SdkDocumentTest, SavingANewDocumentCleansItsNameMakesOneFileAndWritesThroughTheStorageDevice)
{
    // Neither the slash nor the colon may stay in a file name; each is replaced by a space, so
    // "a/b:c" turns into "a b c".
    auto& document = addUnsavedDocument ("a/b:c");
    document.hasUnsavedChanges.setValue (true);
    lines.clear();
    // The path is relative to the data tree and has no extension; the document adds ".compo"
    // according to its content.
    document.save ("Media/a b c");

    EXPECT_EQ (document.name.get(), "a b c");
    const auto file = mediaFolder.getChildFile ("a b c.compo");
    EXPECT_EQ (document.nativeFile.getFile(), file);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (document.isUnsaved());
    EXPECT_TRUE (media().files.contains (&document)) << "moved into the folder that holds its file";
    // The flag falls as soon as the write has been handed over, before finishWrites. A write that
    // fails afterwards raises it again, as the next test shows.
    EXPECT_FALSE (document.hasUnsavedChanges.getValue());
    // The scope line already carries the cleaned name, so the cleaning comes before the scope is
    // entered.
    EXPECT_TRUE (lines.contains ("enter Save document a b c as Media/a b c")) << lines.joinIntoString ("\n");

    ASSERT_EQ (engine->devices.getNumElements(), 1) << "the volume's device writes it";
    // Writing happens on the device's thread, so the file must not be read back before this call
    // returns.
    finishWrites (1);
    EXPECT_TRUE (filetest::linesContaining (lines, "error").isEmpty()) << lines.joinIntoString ("\n");

    // The State: the program's version, the content with its class and uid, the user-interface state.
    const auto state = Document::readDocumentState (file, {});
    ASSERT_NE (state, nullptr);
    // Just these three entries are written, in this order. Variables derived from the content,
    // such as `author` or `length`, are left out because opening fills them again.
    ASSERT_EQ (state->getNumVariables(), 3);
    EXPECT_EQ (state->getVariableName (0), "softwareVersion");
    EXPECT_EQ (state->getVariableName (1), "content");
    EXPECT_EQ (state->getVariableName (2), "uiState");
    auto* content = state->getVariableValue (1)->getOwnedStatePointer();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getClass(), zek::findClass ("DocumentTestCompo"));
    // The uid of the content survives saving, and it is what lets a copied file be recognised
    // while the original is open. The enclosing State has no identity of its own and keeps 0.
    EXPECT_EQ (content->uid, document.getContent()->getUid());
    EXPECT_EQ (state->uid, 0u);

    // Again: the same file, nothing made anew, no warning.
    lines.clear();
    // An empty path means the file the document already has. It must not be treated as a new
    // target, or the document's own file would be sent to the recycle bin first.
    document.save ({});
    finishWrites (1);
    EXPECT_TRUE (filetest::linesContaining (lines, "already exists").isEmpty()) << lines.joinIntoString ("\n");
    EXPECT_EQ (mediaFolder.findChildFiles (juce::File::findFiles, false).size(), 1);

    // A path that leads out of the media directories makes nothing anywhere.
    auto& escaping = addUnsavedDocument ("Escaping");
    lines.clear();
    // Resolved on disk, the path would climb from Media over the data folder to its parent, where
    // "x.compo" would land. The ".." is looked up as a name in the tree instead, is not found, and
    // stops the save.
    escaping.save ("Media/../../x");
    EXPECT_TRUE (escaping.isUnsaved());
    EXPECT_EQ (escaping.nativeFile.getFile(), juce::File());
    EXPECT_FALSE (dataFolder.getFolder().getParentDirectory().getChildFile ("x.compo").exists());
    EXPECT_EQ (filetest::linesContaining (lines, "error Could not find .. in Media/../../x.compo").size(), 1) << lines.joinIntoString ("\n");

    // A document whose content names no extension: ".." is no name for its file either.
    auto* plain = dynamic_cast<Document*> (zek::findClass ("Document(DocumentTestLooseElement)")->createObject());
    // No extension is known for this class, so nothing is appended to the path and ".." reaches
    // the lookup as the file name itself.
    ASSERT_NE (plain, nullptr);
    plain->content.set (zek::findClass ("DocumentTestLooseElement")->createObject(), true);
    root->unsavedDocuments.append (plain, true);
    lines.clear();
    plain->save ("Media/..");
    EXPECT_EQ (plain->nativeFile.getFile(), juce::File());
    // Media must still stand: had ".." been taken as the target, an existing directory would have
    // been replaced.
    EXPECT_TRUE (mediaFolder.isDirectory());
    EXPECT_EQ (filetest::linesContaining (lines, "error Could not find .. in Media/..").size(), 1) << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentTest, AClosedDocumentIsNotSavedAndAWriteThatFailsLaterMarksTheDocumentUnsaved)
{
    // The document exists in the tree but was not opened, so it has no content. Saving it would
    // overwrite a good file with an empty State.
    auto& closed = addMediaDocument ("Closed.compo", "untouched");
    lines.clear();
    closed.save ({});
    EXPECT_TRUE (lines.contains ("error Document Closed.compo (" + mediaFolder.getChildFile ("Closed.compo").getFullPathName()
                                 + ") is not opened, cannot save")) << lines.joinIntoString ("\n");
    EXPECT_EQ (mediaFolder.getChildFile ("Closed.compo").loadFileAsString(), "untouched");
    EXPECT_TRUE (engine->devices.getNumElements() == 0) << "nothing handed to a device";

    // The device fails on its thread: the document hears it and shows unsaved changes again.
    auto& document = addUnsavedDocument ("Lost");
    // Without a file there is nothing to hand to a device, so this failure is known at once and
    // comes back as the result.
    EXPECT_FALSE (document.writeDocumentState (rendering.getExecutionContext(), {}));
    EXPECT_TRUE (lines.contains ("error Document Lost has no file, cannot save")) << lines.joinIntoString ("\n");
    // Below a plain file no folder can be made, whoever writes.
    const auto blocker = dataFolder.getFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    const auto unreachable = blocker.getChildFile ("Lost.compo");
    // True means here that the write was accepted, not that it succeeded; the device finds out
    // later that "blocker" cannot hold a file.
    ASSERT_TRUE (document.writeDocumentState (rendering.getExecutionContext(), unreachable));
    // Cleared after the handover, so that the flag seen at the end can come from nothing but the
    // failed write.
    document.clearUnsavedChanges();
    lines.clear();
    finishWrites (1);
    EXPECT_TRUE (document.hasUnsavedChanges.getValue());
    EXPECT_EQ (filetest::linesContaining (lines, "error Document Lost was not saved: Could not save file " + unreachable.getFullPathName()).size(), 1)
        << lines.joinIntoString ("\n");
}

TEST_F (SdkDocumentTest, SavingReloadsTheReferencersThatShowTheDocument)
{
    auto& document = addUnsavedDocument ("Shown");
    document.save ("Media/Shown");
    finishWrites (1);

    // Created and owned by the test, outside the tree of documents, and tied to the document just
    // through the user registration below.
    std::unique_ptr<ReferenceTextureGenerator> shower (dynamic_cast<ReferenceTextureGenerator*> (
        zek::findClass ("ReferenceTextureGenerator")->createObject()));
    ASSERT_NE (shower, nullptr);
    // A bare reference without a referencer around it: it counts as a user but has no instance to
    // reload.
    FileReference plain;
    document.addUser (&shower->referencer.address.file);
    document.addUser (&plain);
    ASSERT_EQ (document.users.getNumSelected(), 2);

    // Creation may already have triggered reloads, so the check looks at the difference instead of
    // the total.
    const auto before = shower->referencer.reloadInstance.getCount();
    document.save ({});
    finishWrites (1);
    EXPECT_EQ (shower->referencer.reloadInstance.getCount(), before + 1);

    // Both users are locals of this test while the document lives on in the tree, so they have to
    // sign off before they are destroyed or the document would keep dangling pointers.
    document.removeUser (&shower->referencer.address.file);
    document.removeUser (&plain);
}

TEST_F (SdkDocumentTest, AnOperatingSystemCopyOfAnOpenDocumentIsRefusedNamingTheOpenOne)
{
    auto& original = addUnsavedDocument ("Intro");
    original.save ("Media/Intro");
    finishWrites (1);

    // A copy made by the file system repeats every byte, including the uid of the content, so two
    // open documents would claim the same identity.
    ASSERT_TRUE (mediaFolder.getChildFile ("Intro.compo").copyFileTo (mediaFolder.getChildFile ("Copy.compo")));
    auto* copy = dynamic_cast<Document*> (root->getFile (mediaFolder.getChildFile ("Copy.compo"), false));
    ASSERT_NE (copy, nullptr);

    EXPECT_FALSE (copy->open (status, {}));
    EXPECT_EQ (status.getMessage(), "\nThis document is a variant of an already opened document.\nClose Intro.compo first and try again.\n\n"
                                    "Note: in order to avoid this limitation, it's recommanded to clone documents\n"
                                    "using 'File > Save As' in Palvo rather than via the OS browser.");
    EXPECT_FALSE (copy->isLoaded());

    // Once the original is closed the copy opens.
    original.unload();
    // The refusal depends on what is open at the moment and leaves no mark on the copy, so the
    // same call succeeds now.
    EXPECT_TRUE (copy->open (status, {}));
}

TEST_F (SdkDocumentTest, ATargetThatExistsGoesToTheRecycleBinBeforeTheNewFileIsMade)
{
    const auto bin = native::getHomeRecycleBin();
    // A random name keeps this run apart from others, since the folder lies in the user's own
    // directories and not in the data folder of the test.
    const auto unique = "DocumentTarget " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    // Placed beside the bin, so that the file and the recycle bin share a parent folder.
    const auto target = bin.getSiblingFile (unique).getChildFile ("Old.compo");
    ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (target.replaceWithText ("the old one"));

    auto& document = addUnsavedDocument ("New");
    lines.clear();
    EXPECT_TRUE (document.createDocumentFile (rendering.getExecutionContext(), target, false));
    EXPECT_TRUE (lines.contains ("warning " + target.getFullPathName() + " already exists, overriding")) << lines.joinIntoString ("\n");
    // Only the file is made at this point. It stays empty until a State is written to it.
    EXPECT_EQ (target.loadFileAsString(), "");
    EXPECT_EQ (document.nativeFile.getFile(), target);
    // The document takes its name from the file it was given, so "New" becomes "Old".
    EXPECT_EQ (document.name.get(), "Old");

    // The trash keeps the file itself under "files" and its record under "info", so both have to
    // be removed at the end.
    const auto trashed = bin.getChildFile ("files").getChildFile ("Old.compo");
    EXPECT_EQ (trashed.loadFileAsString(), "the old one") << "restorable, not deleted";
    trashed.deleteFile();
    bin.getChildFile ("info").getChildFile ("Old.compo.trashinfo").deleteFile();

    // As a folder: its ".content" is made empty inside.
    const auto folder = target.getSiblingFile ("Folder.compo");
    EXPECT_TRUE (document.createDocumentFile (rendering.getExecutionContext(), folder, true));
    EXPECT_TRUE (folder.getChildFile (".content").existsAsFile());
    // Having a native file is not enough: the document still sits among the unsaved ones, because
    // createDocumentFile does not move it. The move belongs to save.
    EXPECT_EQ (document.getContentFile(), juce::File()) << "an unsaved document has no file of its own";
    target.getParentDirectory().deleteRecursively();
}

//==============================================================================
TEST_F (SdkDocumentTest, TheContentFollowsTheEditabilityOfItsDocument)
{
    auto& document = addMediaDocument ("Edited.compo", documentTestText ("Edited"));
    ASSERT_TRUE (document.open (status, {}));
    auto* element = dynamic_cast<Element*> (document.getContent());
    ASSERT_NE (element, nullptr);

    document.editable.setValue (zek::ActivationState::inactive);
    // The content is not switched off but put on request, which remembers that it was editable and
    // lets it return as soon as the document is active again.
    EXPECT_EQ (element->editable.getValue(), zek::ActivationState::activationRequested);
    document.editable.setValue (zek::ActivationState::active);
    EXPECT_EQ (element->editable.getValue(), zek::ActivationState::active);

    // Inactive is the element's own choice and differs from the requested state above, so the
    // document has nothing to restore when it becomes editable.
    element->editable.setValue (zek::ActivationState::inactive);
    document.editable.setValue (zek::ActivationState::inactive);
    document.editable.setValue (zek::ActivationState::active);
    EXPECT_EQ (element->editable.getValue(), zek::ActivationState::inactive) << "switched off by itself, it stays off";

    // What stays editable in a document that is not.
    zek::IgnoreVariableDependenciesDeclarator declarator;
    // With the document locked, its content pointer, its history and the refresh trigger still
    // accept changes, while an ordinary variable such as `name` does not.
    document.editable.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (document.isVariableEditable (document.content, declarator));
    EXPECT_TRUE (document.isVariableEditable (document.history, declarator));
    EXPECT_TRUE (document.isVariableEditable (document.refreshFileDependencies, declarator));
    EXPECT_FALSE (document.isVariableEditable (document.name, declarator));
}

TEST_F (SdkDocumentTest, HostileFilesGiveErrorsAndNothingElse)
{
    // Fifty megabytes of garbage.
    {
        const auto path = mediaFolder.getChildFile ("Garbage.compo");
        juce::MemoryBlock bytes (50 * 1024 * 1024);
        // The fixed seed makes the same garbage on each run, so a failure can be repeated.
        juce::Random random (95);

        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) random.nextInt (256);

        ASSERT_TRUE (path.replaceWithData (bytes.getData(), bytes.getSize()));
        auto* document = dynamic_cast<Document*> (root->getFile (path, false));
        ASSERT_NE (document, nullptr);
        EXPECT_FALSE (document->open (status, {}));
        EXPECT_EQ (status.getMessage(), "Could not parse file");
        path.deleteFile();
    }

    // A user-interface state nested 200 levels deep loads as it is.
    juce::String nested ("1");

    // Each turn wraps the text once more: "1", then "{a = 1}", then "{a = {a = 1}}", up to 200
    // levels.
    for (int i = 0; i < 200; ++i)
        nested = "{a = " + nested + "}";

    auto& deep = addMediaDocument ("Deep.compo", documentTestText ("Deep", {}, {}, ", uiState = => " + nested));
    EXPECT_TRUE (deep.open (status, {}));
    auto* level = deep.uiState.getState().get();

    // Steps down one level per turn and stops early if an entry is missing, so a State cut short
    // shows up as the null checked next.
    for (int i = 0; i < 200 && level != nullptr; ++i)
        level = level->findVariableValuePointer ("a");

    ASSERT_NE (level, nullptr);
    // Reaching the innermost number proves that all 200 levels were kept.
    EXPECT_EQ (level->getInteger(), 1);

    // A version name never leads out of the document's folder.
    const auto folder = mediaFolder.getChildFile ("Versions.compo");
    ASSERT_TRUE (folder.getChildFile (".versions").createDirectory().wasOk());
    // Seen from the ".versions" folder, "../../Outside" names exactly this file. It holds a valid
    // State, so the null below comes from refusing the name and not from failing to read the file.
    ASSERT_TRUE (mediaFolder.getChildFile ("Outside").replaceWithText (documentTestText ("Outside")));
    EXPECT_EQ (Document::readDocumentState (folder, "../../Outside"), nullptr);
    EXPECT_EQ (Document::readDocumentState (folder, ".."), nullptr);
}

} // namespace
} // namespace palvo
