#pragma once

#include "Graphics/Context/ConvertibleToShader.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/RenderingGammaProvider.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class DepthMap;
class TextureGenerationResult;
class TextureLayer;
class TextureModifier;

//==============================================================================
/**
    An element that makes a texture for the current frame: the content of a composition document
    (".compo", its class attribute "documentExtension"). Abstract: each kind produces its texture
    (produceTexture) and answers its canvas's size and resolution.

    A generator is the canvas of its output, and the canvas provider of its own parts: its `modifiers`
    (applied in order to every texture it produces) lie in it, and an "anchor" of a kind is placed in
    its source. Generation is pulled: whoever needs the picture calls generate, which preloads and
    updates the generator on demand, lets it produce, applies the modifiers and wraps the result for
    the helpers when the rendering service draws them. Its own rendering gamma is 1 (`renderingGamma`,
    a member); the gamma it renders with depends on where it stands (getRenderingGamma).

    The generator owns its modifiers, its helpers texture and its rendering gamma. Rendering thread.
*/
class TextureGenerator : public AnnotatedElement,
                         public Canvas,
                         public CanvasProvider,
                         public graphics::RenderingGammaProvider,
                         public graphics::ConvertibleToShader
{
public:
    TextureGenerator();
    ~TextureGenerator() override;

    zek::OwnedVector<TextureModifier> modifiers;

    /** The decorator that carries the helpers of the texture while helpers are drawn. */
    HelpersTexture helpersTexture;
    /** The generator's own rendering gamma, 1. */
    graphics::GammaValue renderingGamma { 1.0 };
    /** Fired when the canvases the generator gives its parts change. */
    zek::Trigger canvasChangedTrigger;

    //==============================================================================
    /** The depth map of the output, or null; null here. */
    virtual DepthMap* getDepthMap()                                 { return nullptr; }
    /** The gamma the output is rendered with, or null; null here. */
    virtual graphics::GammaValue* getRenderingGammaValue()          { return nullptr; }
    /** The part of the canvas that holds content: the unit box here. */
    virtual Box2d getContentBox() const;
    /** Fills result's texture and, when the kind has them, its depth map and camera fields; whether a
        texture was made. */
    virtual bool produceTexture (TextureGenerationResult& result) = 0;

    /**
        This frame's texture, into result (in its initial state or prepared by the caller): the
        generator is preloaded when it is not, updated once when it never was, then result's canvas
        becomes the generator and produceTexture fills it. Its modifiers are then applied to a copy,
        which replaces result when they all gave a texture (else result keeps the generator's own
        texture). While helpers are drawn, result's texture is then the helpers texture, carrying the
        helpers of the generator, its tools and its modifiers over the texture. False, and result as
        produceTexture left it, when no texture was produced. Inside the generator's profiling bracket.
    */
    bool generate (TextureGenerationResult& result);

    /** A new texture layer holding this generator (it must have no owner yet) and a single texture
        renderer placed by a new instance of placementClass (none for null or an abstract class). */
    std::unique_ptr<TextureLayer> createTextureLayer (zek::Class* placementClass);

    /**
        The canvas whose resolution the generator inherits, with a short name in name (the caller adds
        " Resolution"): from the parent elements up, a texture modifier's source, a content map
        ("Content Map"), a canvas ("Parent"), or for a texture layer its composition ("Parent Compo")
        or its one scene target ("Scene Target"); without a parent element, the video output device
        above ("Device"). Shared elements, shape renderers and surface components are passed over.
        Null when the walk finds none.
    */
    Canvas* findResolutionSource (juce::String& name);

    //==============================================================================
    // Canvas.
    /** The content box, narrowed by the masks of the active mask modifiers among the modifiers. */
    Box2d getBounds() const override;
    /** The rendering parameters of the composition that is the generator, or holds it; none without. */
    zek::Object* getRenderingParameters() override;
    zek::Object& asObject() override                                { return *this; }

    // Canvas provider.
    /** The generator itself, or for its "anchor" (a Canvas2dPosition) its source canvas. */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    /** The generator itself for its `modifiers`, none for the other parts. */
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;
    zek::Trigger* getCanvasChangedTrigger() override               { return &canvasChangedTrigger; }
    /** Trips the trigger, tells the texture layer above (generatorChanged) and the canvas provider above. */
    void signalCanvasChanged() override;

    /** The common gamma of the scene targets of the texture layer that holds the generator; else the
        gamma of the composition, then of the content map, that holds it; else its own
        (getRenderingGammaValue, else `renderingGamma`). */
    double getRenderingGamma() const override;

    // Convertible to a shader: the texture this frame, or the default instance of the class
    // "UniformTextureGenerator" when a library registers one.
    zek::Object* getShaderObject() override;
    zek::Class* getFallbackShaderClass() override;

    //==============================================================================
    /** Opaque (120, 140, 255). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override                              { return true; }
    /** A generator that is the root of its own tree generates once under the default result and, when
        it has no parent element, draws its texture once on a renderer of its own, so that everything
        it draws with exists. Always true. */
    bool preload() override;
    /** A stored "modifiers" is read after every other variable. */
    bool load (zek::ObjectImporter& importer) override;
    /** Any texture generator. */
    bool canAssignFrom (const zek::Object& other) const override;
    /** Takes over the modifiers of other (the same objects, one change). */
    bool assignFrom (const zek::Object& other) override;

    static zek::Class* getStaticClass() noexcept;
};

/** This frame's texture of generator (generate on an initial result), or null. */
Texture* generateTexture (TextureGenerator& generator);

/** Whether at least one modifier of the list is active with a non-zero intensity (NaN counts as
    non-zero). */
bool hasActiveModifiers (const zek::OwnedVector<TextureModifier>& modifiers);

/** A texture generator that shows another one through its `referencer`
    ("Referencer(TextureGenerator)"), for instance a composition of another document. As far as it is
    built here it produces nothing and its canvas is not set. */
class ReferenceTextureGenerator : public TextureGenerator
{
public:
    ReferenceTextureGenerator();

    ElementReferencer referencer;

    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return {}; }
    bool produceTexture (TextureGenerationResult&) override         { return false; }

    static zek::Class* getStaticClass() noexcept;
};

/** A texture generator that shows an image file of the data tree, named by its `file` reference
    ("FileReference(Color2dBuffer)"). As far as it is built here it produces nothing and its canvas is
    not set. */
class ImageFileTextureGenerator : public TextureGenerator
{
public:
    ImageFileTextureGenerator();

    FileReference file;

    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return {}; }
    bool produceTexture (TextureGenerationResult&) override         { return false; }

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TextureGenerator": abstract, base "AnnotatedElement", friendlyName "2D
    Generator", documentExtension "compo"; modifiers (OwnedVector(TextureModifier), shown at the
    bottom). */
class TextureGeneratorClass : public zek::CppClassOf<TextureGenerator, TextureGeneratorClass>
{ public: TextureGeneratorClass(); };
/** The meta-class "ReferenceTextureGenerator": base "TextureGenerator", `referencer`. */
class ReferenceTextureGeneratorClass : public zek::CppClassOf<ReferenceTextureGenerator, ReferenceTextureGeneratorClass>
{ public: ReferenceTextureGeneratorClass(); };
/** The meta-class "ImageFileTextureGenerator": base "TextureGenerator", `file`. */
class ImageFileTextureGeneratorClass : public zek::CppClassOf<ImageFileTextureGenerator, ImageFileTextureGeneratorClass>
{ public: ImageFileTextureGeneratorClass(); };

} // namespace palvo
