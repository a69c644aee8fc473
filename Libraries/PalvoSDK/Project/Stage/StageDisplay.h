#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/GeometryPositionUVRenderer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/Quadrilateral.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class FragmentColorShader;
class StageDisplayColorizer;

//==============================================================================
/**
    The base of the stage elements that show content of the pipeline on a piece of the stage
    (surfaces, LED screens, mapping elements): the pipeline `source` it shows, its own `processor`
    compo (shown only while the source is that compo), the `locators` placed on it (with
    `displayLocators`, shown only once there are locators) and the flags of its `connectedSides`.
    Its `alphaTest` (threshold 0.01, not saved) cuts the quad a display without triangles draws.
    Each kind says what geometry it shows and on which side. Abstract. Rendering thread, except
    editing.
*/
class StageDisplay : public DefaultCanvasProvider<StageElement>
{
public:
    StageDisplay();
    ~StageDisplay() override;

    PipelineSourceWeakPointer source;
    ProcessorCompo processor;
    zek::Boolean displayLocators;
    zek::ObjectOwnedVector locators;
    QuadrilateralSides connectedSides;

    AlphaTestFragmentModifier alphaTest;
    /** Reads a fragment's position from its colour attribute, as the UV drawings leave it. */
    ColorStoredPixelLocator positionsLocator;

    //==============================================================================
    /**
        The display's geometry drawn into the UV space of its content and read back: per texel four
        floats (x, y, z in the geometry's space, w 1 where the geometry covers the texel, else 0),
        rows stored bottom row first. Rendered and downloaded again only when the geometry version,
        the resolution or the output texture changed. Look-ups are valid between mapPixels and
        unmapPixels, and answer zeros outside the image. Rendering thread.
    */
    class PositionsPerUVCache
    {
    public:
        PositionsPerUVCache();
        ~PositionsPerUVCache();

        /** The largest side a download reads: a larger resolution is brought down to fit, its
            aspect kept (16 bytes a texel: 1 GiB at most). */
        static constexpr int maximumSide = 8192;

        GeometryPositionUVRenderer renderer;
        graphics::OwnedColor2dBuffer image;
        const float* pixels = nullptr;

        /** Gives the renderer its float target (once) and the context, named after the display. */
        void initialize (graphics::GraphicsContext* context, StageDisplay& display);
        /** Empties the image and gives the frame buffer back. */
        void release();
        /** Draws geometry on side at resolution (brought within maximumSide) and downloads it,
            unless the last pass is still up to date; false when there is no image. */
        bool render (StageDisplay& display, glm::ivec2 resolution, Geometry* geometry, int side);
        /** Reads the renderer's output back into the image; false without output or on failure. */
        bool download();

        void mapPixels();
        void unmapPixels();

        /** The texel at column x and row y counted from the top; zeros outside the image or unmapped. */
        glm::vec4 getPixel (int x, int y) const;
        /** Bilinear between the texel at (x, y) truncated and its right, lower-row and diagonal
            neighbours; the texel itself when one of those is empty; zeros unmapped, for a
            non-finite coordinate or one outside the image. */
        glm::vec4 getInterpolated (float x, float y) const;
        /** The renderer's first output texture, or null. */
        Sampler2dTexture* getPositionsTexture() const;

        /** resolution brought within maximumSide on both sides, the aspect kept. */
        static glm::ivec2 limitResolution (glm::ivec2 resolution);

    private:
        glm::ivec2 lastLimitedResolution { 0, 0 };

        JUCE_DECLARE_NON_COPYABLE (PositionsPerUVCache)
    };

    PositionsPerUVCache positions;

    /** The geometry the display shows, or null. */
    virtual Geometry* getGeometry() = 0;
    /** The SurfaceSide value to draw: 0 front, 1 back, 2 both. */
    virtual int getSide() = 0;
    /** A number that changes whenever the displayed geometry changes. */
    virtual juce::int64 getGeometryVersion() = 0;

    /** The processor only while the source is this display's own; the locators' display switch
        only while there are locators; the rest as the class declares. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A change of `locators` while loaded recomputes the world matrices below the display. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Binds the positions cache to the element's graphics context. */
    bool preload() override;
    /** Empties the positions cache and gives its frame buffer back. */
    void unload() override;

    /** The locators (and what lies below them) get the target of `source` as their canvas; other
        children the canvas of the nearest provider above, asked for the display. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    /** The stage element's step, the stage drawings of the active locators when they are shown,
        and, when helpers are shown, the active locators registered under the world matrix. */
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override;

    /** Draws the geometry on its side through shader; nothing without geometry or when the
        preparation or beginDraw fails. */
    void drawGeometry (GraphicsRenderer& renderer, FragmentColorShader& shader);
    /** Draws the display in the UV space of its content through colorizer (see the class comment
        of StageDisplayColorizer); nothing without source. */
    void renderColorizedUV (GraphicsRenderer& renderer, StageDisplayColorizer& colorizer);

    /** The positions cache rendered for the source's resolution; null before the display's 30th
        frame, without geometry, or when it cannot be rendered. */
    PositionsPerUVCache* getPositionsPerUV();

    /** The number of frames a display runs before it gives positions. */
    static constexpr int framesBeforePositions = 30;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The pixel locator of a kind that locates its pixels itself; null here. */
    virtual PixelLocator* getOwnPixelLocator();

    /** The geometry of the generator for users outside a layer; null without a generator. */
    static Geometry* getGeometryOf (zek::OwnedPointer<GeometryGenerator>& generator);
    /** The changes of the generator pointer, plus the generator's change count and 166451 when it
        holds one. */
    static juce::int64 getGeometryVersionOf (zek::OwnedPointer<GeometryGenerator>& generator);
};

/** The meta-class "StageDisplay": abstract, base "StageElement", mainValue "source"; source
    (PipelineSourceWeakPointer, excludeFromPresets), processor (ProcessorCompo, excludeFromPresets,
    displayInElementTree), displayLocators (Boolean, false, advanced), locators (OwnedVector(Locator),
    displayInElementTree, updateSubTree false), connectedSides (QuadrilateralSides, advanced). */
class StageDisplayClass : public zek::CppClassOf<StageDisplay, StageDisplayClass>
{ public: StageDisplayClass(); };

} // namespace palvo
