// Loads arbitrary State text (stored layer documents: scenes, compositions and their layers, texture
// layers with their renderers, modifiers and masks, generators, and the shape module's paths,
// generators, modifiers and renderers, in their current and older forms) into the layer, texture and
// shape classes, then uses what was loaded as the engine does without a graphics context: exports it
// and loads the export into a fresh object, runs the layer pre-pass from the identity, asks every
// element it holds for its canvas, its change count and its status, samples paths, generates shape
// lists and visits them. The first byte of the input picks the class and the canvas the object is
// loaded in (none, or a canvas of pixels, with or without a size); the rest is the State text. A copy
// of the object is then used the same way outside any canvas. Whatever the text says, nothing reads
// out of bounds, every loop and recursion ends, and:
// - an export loads back into a fresh object that exports the same State (in a canvas, once what
//   waited for the canvas has been converted), and that State survives both writers;
// - every canvas has a size and a resolution that are not negative and not a number, and a finite,
//   positive aspect ratio;
// - a second pre-pass writes the same world matrices as the first and moves no change count; the
//   loaded layer's own world matrix is its 3D placement's, or the start matrix;
// - an element's change count does not move while nothing changes;
// - a path gives one sample for its first point and at most samplesPerCurve more per segment;
// - a shape list visits as many shapes as it counts, its total edge length is a number that is not
//   negative, and a generator generates the same count twice in a row;
// - a border's sides stay within [0, 1], a feather's exponent is not negative, and no side waits for a
//   canvas it has;
// - a tangent's link measures a finite, positive ratio and a finite angle;
// - a composition's content box lies in the unit box, and the camera it counts itself on counts it once;
// - a scene document's targets entry is always a list, and what it writes reads back the same.

#include "FuzzRoundTrip.h"
#include "SdkFuzzSupport.h"

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Layer/Texture/BorderParameters.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    [[noreturn]] void fail (const char* what)
    {
        std::fprintf (stderr, "LayerStateFuzzer: %s\n", what);
        std::abort();
    }

    void check (bool condition, const char* what)
    {
        if (! condition)
            fail (what);
    }

    //==============================================================================
    // The concrete shapes, shape generators, shape modifiers and masks are other libraries' classes:
    // these stand for them, so that documents can hold them and the group's merges, the modifiers'
    // lists and the masks' canvases are reached.

    /** An empty figure whose edge is `length` pixels long once placed. */
    class LayerStateFuzzShape : public palvo::EmptyShape
    {
    public:
        LayerStateFuzzShape()               { length.setParent (this); setEdgeLengthDirty(); }
        zek::Real length;

        float computeEdgeLength() override  { return (float) length.getValue(); }
    };

    class LayerStateFuzzShapeClass : public zek::CppClassOf<LayerStateFuzzShape, LayerStateFuzzShapeClass>
    {
    public:
        LayerStateFuzzShapeClass()
            : CppClassOf ({ "EmptyShape", false, {}, { ZEK_VARIABLE (LayerStateFuzzShape, length, "Real", false) } }) {}
    };

    /** A generator of the first of its `shapes`; the others are there for the first to point at. */
    class LayerStateFuzzShapeGenerator : public palvo::AtomicShapeGenerator
    {
    public:
        LayerStateFuzzShapeGenerator()      { shapes.setParent (this); }
        zek::OwnedVector<palvo::Shape> shapes;

        palvo::Shape* getShape() override   { return shapes.getTypedElement (0); }
    };

    class LayerStateFuzzShapeGeneratorClass : public zek::CppClassOf<LayerStateFuzzShapeGenerator, LayerStateFuzzShapeGeneratorClass>
    {
    public:
        LayerStateFuzzShapeGeneratorClass()
            : CppClassOf ({ "AtomicShapeGenerator", false, {},
                            { ZEK_VARIABLE (LayerStateFuzzShapeGenerator, shapes, "OwnedVector(Shape)", false) } }) {}
    };

    /** Makes an empty shape of each shape, as long as its source. */
    class LayerStateFuzzShapeModifier : public palvo::ParallelShapeModifier
    {
    public:
        palvo::Shape* modifyShape (const palvo::ShapeContext& context, palvo::Shape& shape) override
        {
            if (context.shapeIndex.getValue() == 0)
                made.clear();

            made.push_back (std::make_unique<palvo::EmptyShape>());
            made.back()->edgeLength.setValue (shape.getEdgeLength().getValue());
            return made.back().get();
        }

        /** The shapes of the current pass over a list (a new pass starts at index 0). */
        std::vector<std::unique_ptr<palvo::EmptyShape>> made;
    };

    class LayerStateFuzzShapeModifierClass : public zek::CppClassOf<LayerStateFuzzShapeModifier, LayerStateFuzzShapeModifierClass>
    { public: LayerStateFuzzShapeModifierClass() : CppClassOf ({ "ParallelShapeModifier", false }) {} };

    /** A mask that makes no texture: its resolution and canvas are the base's. */
    class LayerStateFuzzMask : public palvo::TextureMask
    {
    public:
        palvo::Texture* createMaskTexture (const palvo::TextureGenerationResult&) override    { return nullptr; }
    };

    class LayerStateFuzzMaskClass : public zek::CppClassOf<LayerStateFuzzMask, LayerStateFuzzMaskClass>
    { public: LayerStateFuzzMaskClass() : CppClassOf ({ "TextureMask", false }) {} };

    /** The root of the object space an object is loaded in, as a document's content lies in its
        document's space: it holds the object as its `content` and gives it a canvas of pixels (with
        a physical size or without) or none, as a composition or a content map gives its layers. */
    class LayerStateFuzzRoot : public zek::Object,
                               public palvo::CanvasProvider
    {
    public:
        LayerStateFuzzRoot()                            { content.setParent (this); }
        zek::ObjectOwnedPointer content;

        /** 0: no canvas; 1: 1920 x 1080 pixels; 2: the same, 3.2 x 1.8 metres; 3: 1 x 3 pixels. */
        void setCanvasKind (int kind)
        {
            const glm::vec2 resolutions[] = { {}, { 1920.0f, 1080.0f }, { 1920.0f, 1080.0f }, { 1.0f, 3.0f } };
            canvas.resolution = resolutions[kind % numCanvasKinds];
            canvas.size = kind % numCanvasKinds == 2 ? glm::vec2 (3.2f, 1.8f) : glm::vec2();
        }

        static constexpr int numCanvasKinds = 4;

        palvo::Canvas* getCanvasOfChild (zek::Object&) override    { return canvas.hasResolution() ? &canvas : nullptr; }

    private:
        palvo::SimpleCanvas canvas;
    };

    class LayerStateFuzzRootClass : public zek::CppClassOf<LayerStateFuzzRoot, LayerStateFuzzRootClass>
    {
    public:
        LayerStateFuzzRootClass()
            : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (LayerStateFuzzRoot, content, "ObjectOwnedPointer", false) } }) {}
    };

    const zek::LibraryRegistration fuzzRegistrations[] =
    {
        zek::registerClass<LayerStateFuzzShapeClass> ("LayerStateFuzzShape"),
        zek::registerClass<LayerStateFuzzShapeGeneratorClass> ("LayerStateFuzzShapeGenerator"),
        zek::registerClass<LayerStateFuzzShapeModifierClass> ("LayerStateFuzzShapeModifier"),
        zek::registerClass<LayerStateFuzzMaskClass> ("LayerStateFuzzMask"),
        zek::registerClass<LayerStateFuzzRootClass> ("LayerStateFuzzRoot"),
    };

    class LayerStateFuzzLibrary : public zek::Library
    {
    public:
        LayerStateFuzzLibrary()                         { addRegistrations (fuzzRegistrations); }
        ~LayerStateFuzzLibrary() override               { removeRegistrations (fuzzRegistrations); }
        juce::String getLibraryName() const override    { return "LayerStateFuzzer"; }
    };

    void initialiseOnce()
    {
        static const bool initialised = []
        {
            palvo::fuzz::initialiseSdkObjectModelOnce();
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LayerStateFuzzLibrary>());

            // Addresses resolve only while a program runs: kept for the whole run.
            new zek::Program ("Layer State Fuzzer");
            return true;
        }();
        juce::ignoreUnused (initialised);
    }

    // The seeds name their class by its index here: append, never reorder.
    const char* const classNames[] =
    {
        "GroupLayer", "Scene", "ReferenceLayer", "ReferenceScene", "NullLayer", "Compo", "ProcessorCompo",
        "TextureLayer", "CompoVideoRasterizer", "BorderParameters", "FeatherParameters", "SceneDocument",
        "SceneTargetInformation", "Group3dLayer", "LayerVectorScene", "TestPatternTextureGenerator",
        "ImageFileTextureGenerator", "ReferenceTextureGenerator", "ColorTextureModifier(ExposureColorModifier)",
        "ExposureColorModifier", "AlphaTestFragmentModifier", "DashedFragmentModifier",
        "HomogeneousClipFragmentModifier", "ExposureFragmentModifier", "Path2d", "Path2dControlPoint",
        "Path2dTangents", "GroupShapeGenerator", "GroupShapeRenderer", "ShapeJoinerOptions", "SingleShapeList",
        "PlacedShapeList", "MergedShapeList", "RenderedShapeList", "ParallelModifiedShapeList", "PlacedShape",
        "MergedShape", "LayerStateFuzzShapeGenerator", "LayerStateFuzzShapeModifier", "LayerStateFuzzMask",
    };

    /** Where an object is loaded and used: alone, or as the content of a root in an object space
        of its own, loaded through the root's owned pointer as a document loads its content (weak
        pointers find what they point to by uid there). */
    class LoadedObject
    {
    public:
        /** canvasKind: a kind of LayerStateFuzzRoot's canvas; negative: alone, in no space. */
        LoadedObject (zek::Class& objectClass, int canvasKind) : cls (objectClass), kind (canvasKind)
        {
            if (kind < 0)
            {
                object = palvo::fuzz::createListedObject (cls).release();
                return;
            }

            auto* rootClass = zek::findClass ("LayerStateFuzzRoot");
            root = rootClass != nullptr ? dynamic_cast<LayerStateFuzzRoot*> (rootClass->createObject()) : nullptr;

            if (root == nullptr)
                fail ("the fuzzer's root class makes no root");

            root->setCanvasKind (kind);
            space.setRootObject (root, true);
        }

        ~LoadedObject()
        {
            if (root == nullptr)
                delete object;
            else
                space.clear();
        }

        /** Loads state into the object; in a space, into a new object of the class, made from it.
            False when there is none: the State names by its uid an object the space holds already
            (the root), which a content is never made of. */
        bool load (zek::ExecutionContext& context, const zek::StatePtr& state)
        {
            if (root == nullptr)
            {
                zek::loadObjectFromState (*object, context, state, false);
                return true;
            }

            auto content = zek::makeState (*state);
            content->setClassExpression (cls.getExpression());
            auto pointer = zek::makeState();
            pointer->setOwnedState (content);
            zek::loadObjectFromState (root->content, context, pointer, false);
            object = root->content.get();

            if (object == nullptr && state->uid != 0 && space.findObject (state->uid) != nullptr)
                return false;

            if (object == nullptr || object->getClass() != &cls)
                fail ("a listed class makes no object of its own from a State");

            return true;
        }

        /** The object: alone, from the start; in a space, once loaded. */
        zek::Object& get() const
        {
            if (object == nullptr)
                fail ("an object is used before it is loaded");

            return *object;
        }

        int getCanvasKind() const noexcept          { return kind; }
        bool hasCanvas() const noexcept             { return kind > 0; }

    private:
        zek::Class& cls;
        zek::Object* object = nullptr;
        int kind;
        zek::ObjectSpace space { "LayerStateFuzzer" };
        LayerStateFuzzRoot* root = nullptr;

        JUCE_DECLARE_NON_COPYABLE (LoadedObject)
    };

    //==============================================================================
    bool isNotNegativeNumber (float value) noexcept     { return value >= 0.0f; }   // false for a NaN

    void checkCanvas (palvo::Canvas& canvas)
    {
        const auto size = canvas.getSize();
        const auto resolution = canvas.getResolution();
        check (isNotNegativeNumber (size.x) && isNotNegativeNumber (size.y), "a canvas size is negative or not a number");
        check (isNotNegativeNumber (resolution.x) && isNotNegativeNumber (resolution.y),
               "a canvas resolution is negative or not a number");

        const auto aspect = canvas.getAspectRatio();
        check (std::isfinite (aspect) && aspect > 0.0, "a canvas aspect ratio is not finite and positive");

        juce::ignoreUnused (canvas.getBounds(), canvas.getMostPreciseUnit(), canvas.getPixelSize(), canvas.getMetricSize(),
                            canvas.getRenderingParameters(), &canvas.asObject());
    }

    /** Every element of a tree, inactive ones too, in visiting order. */
    class ElementCollector : public palvo::AllElementVisitor
    {
    public:
        bool visitsInactiveElements() override          { return true; }
        void onElement (palvo::Element& element) override
        {
            if (elements.size() < maxElements)
                elements.push_back (&element);
        }

        std::vector<palvo::Element*> elements;

        // A document of 16 kB holds far fewer.
        static constexpr size_t maxElements = 1u << 14;
    };

    std::vector<palvo::Element*> collectElements (palvo::Element& root)
    {
        ElementCollector collector;
        palvo::acceptElement (root, collector);
        return collector.elements;
    }

    /** The elements asked one by one: the first and the last ones visited (the root and the outer
        levels, the innermost leaves). Each question of an element of a deep tree costs about its
        depth, and asking every element would cost the fuzzer's time the square of the tree's size;
        the tree as a whole is still asked through its root. */
    std::vector<palvo::Element*> sampleElements (const std::vector<palvo::Element*>& elements)
    {
        constexpr size_t fromEachEnd = 32;

        if (elements.size() <= 2 * fromEachEnd)
            return elements;

        std::vector<palvo::Element*> sample (elements.begin(), elements.begin() + fromEachEnd);
        sample.insert (sample.end(), elements.end() - fromEachEnd, elements.end());
        return sample;
    }

    //==============================================================================
    /** state loaded into a fresh object of cls where like was loaded (a space of its own, the same
        canvas), exported; what loading it reported goes to reports when asked. */
    zek::StatePtr reload (zek::Class& cls, const zek::StatePtr& state, const LoadedObject& like,
                          juce::String* reports = nullptr)
    {
        LoadedObject fresh (cls, like.getCanvasKind());
        juce::String text;
        zek::ToStringExecutionContext context (text);

        if (! fresh.load (context, state))
            fail ("an export does not load back where it was loaded");

        auto exported = zek::Object::exportState (fresh.get(), false, true);
        check (exported != nullptr, "a reloaded object exports no State");

        if (reports != nullptr)
            *reports = text;

        return exported;
    }

    void expectSameState (const zek::State& expected, const zek::State& actual, const char* what)
    {
        if (actual.equals (expected))
            return;

        std::fprintf (stderr, "%s\nbecame\n%s\n", expected.toText().substring (0, 2000).toRawUTF8(),
                      actual.toText().substring (0, 2000).toRawUTF8());
        fail (what);
    }

    /** The object's export survives both writers and loads into a fresh object that exports the
        same State. In a canvas the first reload may convert what waited for one (amounts in pixels),
        and an enumeration loaded from a number that names none of its elements is written as those
        digits, which read back as the default: what the first reload exports then reloads the same. */
    void checkExportRoundTrip (const LoadedObject& loaded)
    {
        auto& object = loaded.get();
        const auto exported = zek::Object::exportState (object, false, true);
        check (exported != nullptr, "an object exports no State");
        zek::fuzz::checkRoundTrips (*exported);

        auto* cls = object.getClass();

        if (cls == nullptr)
            return;

        juce::String reports;
        const auto again = reload (*cls, exported, loaded, &reports);

        if (! loaded.hasCanvas() && ! reports.contains ("Could not find enumeration element"))
        {
            expectSameState (*exported, *again, "an export loaded into a fresh object exports another State");
            return;
        }

        expectSameState (*again, *reload (*cls, again, loaded), "a reloaded export loaded again exports another State");
    }

    //==============================================================================
    void checkElement (palvo::Element& element)
    {
        const auto count = element.computeChangeCount();
        check (element.computeChangeCount() == count, "a change count moves while nothing changes");

        zek::SuccessStatus status;
        juce::ignoreUnused (element.checkStatus (status), element.getName(), element.getDefaultName(),
                            element.getIntensityVariable(), element.getCueTransport());

        palvo::Canvas* source = nullptr;
        checkCanvas (palvo::getElementCanvas (element, source));
        check (source != nullptr, "an element's source canvas is null");
        checkCanvas (*source);

        if (auto* canvas = dynamic_cast<palvo::Canvas*> (&element))
            checkCanvas (*canvas);
    }

    using MatrixRecord = std::vector<std::pair<palvo::Layer*, glm::mat4>>;

    MatrixRecord recordWorldMatrices (const std::vector<palvo::Element*>& elements)
    {
        MatrixRecord record;

        for (auto* element : elements)
            if (auto* layer = dynamic_cast<palvo::Layer*> (element))
                record.emplace_back (layer, layer->worldMatrix.getMatrix());

        return record;
    }

    bool isFinite (const glm::mat4& m) noexcept
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (! std::isfinite (m[c][r]))
                    return false;

        return true;
    }

    bool sameBits (const glm::mat4& a, const glm::mat4& b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (glm::mat4)) == 0;
    }

    /** The 3D placement that places a plain layer in the pre-pass, or null. */
    palvo::Placement3d* findPlacement3d (palvo::Layer& layer)
    {
        if (dynamic_cast<palvo::GroupLayer*> (&layer) != nullptr || dynamic_cast<palvo::TextureLayer*> (&layer) != nullptr
             || dynamic_cast<palvo::Scene*> (&layer) != nullptr)
            return nullptr;

        auto* variable = layer.findVariable ("placement");

        if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (variable))
            variable = pointer->get();

        return dynamic_cast<palvo::Placement3d*> (variable);
    }

    void checkLayer (palvo::Layer& layer)
    {
        bool has2d = false, has3d = false;
        layer.collectContentKinds (has2d, has3d);
        palvo::SceneTargetSet all, active;
        layer.collectTargets (all, false);
        layer.collectTargets (active, true);

        for (auto* target : active)
            check (all.count (target) == 1, "an active layer's target is missing from all its targets");

        juce::ignoreUnused (layer.usesDepthBuffer(), layer.getBoundingBox(), layer.getBackgroundColor());
    }

    /** The pre-pass from the identity, twice: the same matrices and no change the second time. */
    void checkPrePass (palvo::Layer& root, const std::vector<palvo::Element*>& elements)
    {
        const glm::mat4 identity (1.0f);
        root.runPrePass (identity);
        const auto first = recordWorldMatrices (elements);
        const auto count = root.computeChangeCount();

        root.runPrePass (identity);
        const auto second = recordWorldMatrices (elements);
        check (first.size() == second.size(), "the layers changed in a pre-pass");

        bool allFinite = true;

        for (size_t i = 0; i < first.size(); ++i)
        {
            check (sameBits (first[i].second, second[i].second), "a second pre-pass writes another world matrix");
            allFinite = allFinite && isFinite (first[i].second);
        }

        if (allFinite)
            check (root.computeChangeCount() == count, "a pre-pass that writes the same matrices moves a change count");

        // The loaded layer is the root: a plain layer stands at its 3D placement, others at the start.
        const auto isPlacedByItsOwnVisit = dynamic_cast<palvo::GroupLayer*> (&root) == nullptr
                                            && dynamic_cast<palvo::Group3dLayer*> (&root) == nullptr
                                            && dynamic_cast<palvo::LayerVectorScene*> (&root) == nullptr;

        if (! isPlacedByItsOwnVisit || ! root.isActive())
            return;

        auto expected = identity;

        if (auto* placement = findPlacement3d (root))
            expected = placement->getMatrix();

        if (isFinite (expected))
            check (root.worldMatrix.getMatrix() == expected, "the root layer's world matrix is not its placement's");
    }

    //==============================================================================
    void checkShapeList (palvo::ShapeList& list)
    {
        const auto count = list.getNumShapes();
        check (count >= 0, "a shape list counts fewer than no shapes");

        for (const auto resolution : { glm::vec2 (1920.0f, 1080.0f), glm::vec2 (0.0f) })
        {
            // Shapes may be left out (a rasterisation that fails, a modifier that drops them), never added.
            int visited = 0;
            const auto completed = list.forEachShape (resolution, glm::mat4 (1.0f), [&visited] (palvo::Shape& shape)
            {
                ++visited;
                juce::ignoreUnused (shape.getEdgeLength().getValue());
                return true;
            });

            check (completed, "a visit that no visitor stopped reports it was stopped");
            check (visited <= count, "a shape list hands out more shapes than it counts");

            int stoppedAfter = 0;
            const auto stopped = list.forEachShape (resolution, glm::mat4 (1.0f), [&stoppedAfter] (palvo::Shape&)
            {
                ++stoppedAfter;
                return false;
            });

            check (stoppedAfter <= 1, "a stopped visit goes on");
            check (stopped == (stoppedAfter == 0), "a stopped visit does not say so");

            const auto length = list.computeOverallLength (resolution);
            check (length >= 0.0f, "a shape list's edge length is negative or not a number");
            juce::ignoreUnused (list.getUnionShape (resolution, glm::mat4 (1.0f)));
        }

        check (list.getNumShapes() == count, "handing out a list's shapes changes their count");
    }

    /** A small list the renderers' and the modifiers' own chains rework: one shape, placed. */
    struct SampleShapeList
    {
        SampleShapeList()
        {
            shape.edgeLength.setValue (100.0);
            list.shape.set (&shape, false);
        }

        palvo::EmptyShape shape;
        palvo::SingleShapeList list;
    };

    void checkShapeModifiers (zek::OwnedVector<palvo::ShapeModifier>& modifiers)
    {
        SampleShapeList sample;

        if (auto* modified = palvo::applyShapeModifiers (&sample.list, modifiers))
            checkShapeList (*modified);
    }

    void checkShapeGenerator (palvo::ShapeGenerator& generator)
    {
        checkShapeModifiers (generator.modifiers);
        juce::ignoreUnused (generator.getPlacementMatrix(), generator.computeBoundingBox(), generator.getHitBox(),
                            generator.getOutlineGeometry().getNumVertices());

        for (const auto resolution : { glm::vec2 (1920.0f, 1080.0f), glm::vec2 (0.0f), glm::vec2 (-4.0f, 3.0f),
                                       glm::vec2 (std::numeric_limits<float>::quiet_NaN()) })
        {
            auto* list = generator.getOutputList (resolution, false);
            check (generator.edgeLength.getValue() >= 0.0, "a generator's edge length is negative or not a number");

            if (list == nullptr)
                continue;

            checkShapeList (*list);
            const auto count = list->getNumShapes();
            auto* again = generator.getOutputList (resolution, false);
            check (again != nullptr && again->getNumShapes() == count, "a generator generates another count the second time");
        }
    }

    void checkShape (palvo::Shape& shape)
    {
        for (const auto& matrix : { glm::mat4 (1.0f), glm::mat4 (2.0f) })
        {
            shape.placeShape (matrix, { 1920.0f, 1080.0f });
            check (shape.placement.getMatrix() == matrix, "a placed shape does not keep its placement");
            check (shape.getEdgeLength().getValue() >= 0.0, "a placed shape's edge length is negative or not a number");
        }
    }

    //==============================================================================
    void checkTangents (palvo::Canvas2dTangent& tangents)
    {
        if (! tangents.linked.getValue())
            return;

        tangents.updateLink();
        const auto ratio = tangents.getLinkRatio();
        check (std::isfinite (ratio) && ratio > 0.0f, "a tangent's link ratio is not finite and positive");
        check (std::isfinite (tangents.getLinkAngle()), "a tangent's link angle is not finite");
    }

    void checkPath (palvo::Path2d& path)
    {
        const auto numPoints = path.points.getNumElements();
        const auto numSegments = path.getNumSegments();
        check (numSegments >= 0 && numSegments <= numPoints, "a path has more segments than points");

        // Line geometry only on paths short enough to build quickly.
        if (numSegments <= 64)
        {
            palvo::BufferArrayGeometry geometry;
            path.buildLineGeometry (geometry);
            const auto numVertices = (size_t) geometry.getNumVertices();
            check (numPoints == 0 ? numVertices == 0 : numVertices >= 1 + (size_t) numSegments,
                   "a path's line geometry has fewer vertices than its segments");
            // An open line's adjacency adds a ghost vertex at each end.
            check (numVertices <= 3 + (size_t) numSegments * palvo::Path2dControlPoint::verticesPerCurve,
                   "a path's line geometry has more vertices than its segments allow");
        }

        const auto bounds = path.computeBounds();
        check (numSegments > 0 || bounds.isEmpty(), "a path without segments has bounds");

        const auto nearest = path.findNearestSegment ({ 0.5f, 0.5f }, glm::mat4 (1.0f));
        check (! std::isnan (nearest.distance) && nearest.distance >= 0.0f, "a path's nearest segment is not a distance");
        check (nearest.index >= 0 && nearest.index <= numPoints + 1, "a path's nearest segment index is out of range");

        for (int i = 0; i < juce::jmin (numSegments, 64); ++i)
        {
            auto* a = path.points.getTypedElement (i);
            auto* b = path.points.getTypedElement ((i + 1) % numPoints);

            if (a == nullptr || b == nullptr)
                continue;

            const auto s = palvo::Path2dControlPoint::computeSegment (*a, *b, glm::mat4 (1.0f));
            const auto length = palvo::computeSegmentLength (s.kind, s.p0, s.p1, s.p2, s.p3);
            check (! std::isnan (length) && length >= 0.0f, "a segment's length is negative or not a number");
            const auto point = palvo::Path2dControlPoint::evaluateSegment (s, 0.5f);
            check (point.ok && ! std::isnan (point.tangent.x) && ! std::isnan (point.tangent.y), "a segment's tangent is not a number");
        }

        for (int i = 0; i < juce::jmin (numPoints, 64); ++i)
        {
            if (auto* point = path.points.getTypedElement (i))
            {
                checkTangents (point->tangents);
                zek::IgnoreVariableDependenciesDeclarator ignored;
                juce::ignoreUnused (path.isTangentSideUsed (point->tangents, false, ignored),
                                    path.isTangentSideQuadratic (point->tangents, true),
                                    point->getPreviousPoint(), point->getNextPoint());
            }
        }
    }

    //==============================================================================
    void checkBorder (palvo::BorderParameters& border)
    {
        for (auto* side : { (palvo::CanvasValue*) &border.top, (palvo::CanvasValue*) &border.bottom,
                            (palvo::CanvasValue*) &border.left, (palvo::CanvasValue*) &border.right })
        {
            const auto value = side->getValue();
            check (value >= 0.0 && value <= 1.0, "a border side lies outside [0, 1]");
            check (! (side->isConversionPending() && palvo::getElementCanvas (*side).hasResolution()),
                   "a border side in pixels waits for a canvas that has a resolution");
            juce::ignoreUnused (side->getResolvedValue(), side->getValueInPixels(), side->toString());
        }

        if (auto* feather = dynamic_cast<palvo::FeatherParameters*> (&border))
            check (feather->exponent.getValue() >= 0.0, "a feather's exponent is negative or not a number");

        for (int i = -1; i <= border.getNumComponents(); ++i)
            juce::ignoreUnused (border.getComponent (i));
    }

    //==============================================================================
    void checkCompo (palvo::Compo& compo)
    {
        const auto box = compo.getContentBox();

        if (! box.isEmpty())
            check (box.minimum.x >= 0.0f && box.minimum.y >= 0.0f && box.maximum.x <= 1.0f && box.maximum.y <= 1.0f,
                   "a composition's content box leaves the unit box");

        juce::String message;
        juce::ignoreUnused (compo.fitsFrameBuffer (message), compo.isOpaqueOutput(), compo.getDepthMap(),
                            compo.getRenderingGammaValue(), compo.getContentLayer().getBackgroundColor());

        auto& camera = compo.getCurrentCamera();
        juce::ignoreUnused (camera.getProjectionMatrix(), camera.getViewMatrix());

        compo.updateCameraUsage();

        if (auto* used = dynamic_cast<palvo::Camera*> (compo.currentCamera.get()))
        {
            const auto counted = used->numComposReferencingThisAsCurrentCamera.getValue();
            check (counted >= 1, "the camera a composition uses does not count it");
            compo.updateCameraUsage();
            check (used->numComposReferencingThisAsCurrentCamera.getValue() == counted, "a composition counts itself twice on its camera");
        }

        checkCanvas (compo);
        checkCanvas (compo.rasterizer);
    }

    //==============================================================================
    void checkSceneDocument (palvo::SceneDocument& document)
    {
        const auto& stored = document.getTargetsState();
        check (stored != nullptr && stored->getType() == zek::State::Type::variables, "a scene document's targets are not a list");

        const auto written = document.createDocumentState();
        check (written != nullptr, "a scene document writes no State");
        const auto entry = written->findVariableValue ("targets");
        check (entry != nullptr, "a scene document writes no targets");

        if (auto* root = dynamic_cast<palvo::Layer*> (document.getContent()))
        {
            palvo::SceneTargetSet targets;
            root->collectTargets (targets, false);
            check (document.targets.getNumElements() == (int) targets.size(), "a scene document tells another number of targets");
        }

        zek::ToStringExecutionContext context;
        zek::ObjectImporter importer (context, entry, false);

        if (document.loadExtraEntry (importer, "targets"))
            check (document.getTargetsState()->equals (*entry), "a scene document reads back other targets than it wrote");
    }

    //==============================================================================
    void useLoadedObject (const LoadedObject& loaded)
    {
        checkExportRoundTrip (loaded);
        auto& object = loaded.get();

        if (auto* element = dynamic_cast<palvo::Element*> (&object))
        {
            const auto elements = collectElements (*element);
            const auto checked = sampleElements (elements);

            for (auto* each : checked)
                checkElement (*each);

            for (auto* each : checked)
            {
                if (auto* layer = dynamic_cast<palvo::Layer*> (each))
                    checkLayer (*layer);

                if (auto* compo = dynamic_cast<palvo::Compo*> (each))
                    checkCompo (*compo);

                if (auto* generator = dynamic_cast<palvo::TextureGenerator*> (each))
                    juce::ignoreUnused (generator->getContentBox(), generator->getRenderingGamma());

                if (auto* modifier = dynamic_cast<palvo::TextureModifier*> (each))
                {
                    juce::String name;
                    if (auto* canvas = modifier->findModifierResolutionSource (name))
                        checkCanvas (*canvas);

                    juce::ignoreUnused (modifier->getRenderingGamma());
                }

                if (auto* mask = dynamic_cast<palvo::TextureMask*> (each))
                {
                    juce::String name;
                    if (auto* canvas = mask->findResolutionSource (name))
                        checkCanvas (*canvas);

                    mask->updateResolutionSource();
                    checkCanvas (*mask);
                }

                if (auto* rasterizer = dynamic_cast<palvo::VideoRasterizer*> (each))
                    juce::ignoreUnused (rasterizer->getOutputPixelFormat(), rasterizer->usesDepthBuffer());

                if (auto* generator = dynamic_cast<palvo::ShapeGenerator*> (each))
                    checkShapeGenerator (*generator);

                if (auto* renderer = dynamic_cast<palvo::ShapeRenderer*> (each))
                {
                    checkShapeModifiers (renderer->modifiers);
                    juce::ignoreUnused (renderer->getPlacementMatrix());
                }

                if (auto* scene = dynamic_cast<palvo::Scene*> (each))
                {
                    juce::ignoreUnused (scene->isRootScene());

                    for (auto* layer : scene->layers.getElements())
                        if (auto* sub = dynamic_cast<palvo::Element*> (layer))
                            juce::ignoreUnused (scene->isSubElementEnabled (*sub));
                }
            }

            if (auto* layer = dynamic_cast<palvo::Layer*> (element))
                checkPrePass (*layer, elements);

            // Nothing above changes what the elements count, once they have been asked.
            for (auto* each : checked)
            {
                const auto count = each->computeChangeCount();
                check (each->computeChangeCount() == count, "a change count moves while nothing changes");
            }
        }

        if (auto* path = dynamic_cast<palvo::Path2d*> (&object))
            checkPath (*path);

        if (auto* list = dynamic_cast<palvo::ShapeList*> (&object))
            checkShapeList (*list);

        if (auto* shape = dynamic_cast<palvo::Shape*> (&object))
            checkShape (*shape);

        if (auto* border = dynamic_cast<palvo::BorderParameters*> (&object))
            checkBorder (*border);

        if (auto* joiner = dynamic_cast<palvo::ShapeJoinerOptions*> (&object))
            check (joiner->getJoinerRadius() >= 1.0, "a joiner radius is below 1 or not a number");

        if (auto* document = dynamic_cast<palvo::SceneDocument*> (&object))
            checkSceneDocument (*document);

        if (auto* tangents = dynamic_cast<palvo::Canvas2dTangent*> (&object))
            checkTangents (*tangents);

        if (auto* point = dynamic_cast<palvo::Path2dControlPoint*> (&object))
            checkTangents (point->tangents);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    initialiseOnce();
    zek::ToStringExecutionContext context;
    const auto picked = zek::fuzz::pickClassAndState (data, size, classNames, context);

    if (! picked.has_value())
        return 0;

    LoadedObject loaded (*picked->cls, (int) (data[0] / std::size (classNames)) % LayerStateFuzzRoot::numCanvasKinds);
    if (! loaded.load (context, picked->state))
        return 0;

    useLoadedObject (loaded);
    juce::ignoreUnused (zek::Object::exportState (loaded.get(), false, false), loaded.get().toString());

    const LoadedObject copy (*picked->cls, -1);
    loaded.get().copyTo (copy.get());
    useLoadedObject (copy);
    return 0;
}
