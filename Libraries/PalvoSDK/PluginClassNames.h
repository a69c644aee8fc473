#pragma once

namespace palvo
{

/** Classes the SDK names but no library of this program declares: plug-in libraries may bring them.
    Code asks the class registry for them by these names (zek::findClass) and does without them when
    none is registered. */
namespace pluginClassNames
{
    /** Its presence shows the engine's general setting `enableProcessLauncher`. */
    constexpr const char* processLauncher = "ProcessLauncher";
    /** The link target that drives a parameter. */
    constexpr const char* parameterLinkTarget = "ParameterLinkTarget";
    /** The link modifier that sets a constant. */
    constexpr const char* setConstantLinkModifier = "SetConstantLinkModifier";
    /** The noise function of the tool module's functions. */
    constexpr const char* perlinNoiseFunction = "PerlinNoiseFunction";
    /** The geometry generator that draws one mesh of a 3D scene file ("subGeometryToUse",
        "useLocalPlacement", "file"), which 3D scene importers give the layers they make. */
    constexpr const char* scene3dFileGeometryGenerator = "Scene3dFileGeometryGenerator";
    /** The file exporter that writes image sequences: the movie export settings' default exporter. */
    constexpr const char* imageSequenceAVFileExporter = "ImageSequenceAVFileExporter";
    /** The proxy of a control device of another machine, which universe device selectors accept. */
    constexpr const char* remoteControlDevice = "RemoteControlDevice";
    /** The texture generator that renders a text ("text", "textColor", "outline", a Font, a
        Justification, a "resolution"): helpers draw their labels with it. */
    constexpr const char* textTextureGenerator = "TextTextureGenerator";

    /** The kernel a buffer shape's convolution parameters take when they are given a window width
        without one. */
    constexpr const char* quadFunctionShape = "QuadFunctionShape";
    /** The shape that fills a function shape when shader classes are built from pglsl sources alone. */
    constexpr const char* waveformAudioFunctionShape = "WaveformAudioFunctionShape";
    /** The easing shape that ease keyframe interpolators name by default. */
    constexpr const char* sineFunctionShape = "SineFunctionShape";
    /** The linear ramp, the default shape of footage positions and fades: an empty shape maps
        linearly as well, so footage does without it. */
    constexpr const char* linearRampFunctionShape = "LinearRampFunctionShape";
    /** A function whose components are keyframe functions of their own, each held by an owned pointer
        declared after the variables of a bufferisable function: the keys of a track playing one are
        those of its component functions. */
    constexpr const char* separateFunction = "SeparateFunction";

    /** The particle rule, the content class of ".3dpr" documents. */
    constexpr const char* particleRule = "ParticleRule";
    /** The cue-list items of the engine: inside one, the cue list drives the animations' transports,
        which their play parameters then leave alone. */
    constexpr const char* cueListItem = "CueListItem";
    /** The converter of the 3D scene import that makes a 3D group layer of a 3D scene file: a
        referenced scene file is converted again when a reference to it is instantiated. */
    constexpr const char* scene3dFileGroup3dLayerConverter = "Scene3dFileGroup3dLayerConverter";
    /** The two-colour gradient: the default gradient of the textures that show one computed component
        through a gradient. */
    constexpr const char* bitoneColorFunction = "BitoneColorFunction";
    /** The two video output devices whose outputs the rendering engine places by their "position" (x, y)
        and "resolution" (width, height). */
    constexpr const char* standardVideoOutputDevice = "StandardVideoOutputDevice";
    constexpr const char* vantorVideoOutputDevice = "VantorVideoOutputDevice";
    /** The uniform texture generator: a texture generator that a shader chain reaches without a
        texture is replaced by its default instance. */
    constexpr const char* uniformTextureGenerator = "UniformTextureGenerator";
    /** The directional-map generator that reads a cube map from a file: the default map of the
        surface components that read a directional map. */
    constexpr const char* cubeMapFileDirectionalMapGenerator = "CubeMapFileDirectionalMapGenerator";
    /** The directional map of one colour, which a shader chain takes where a directional-map
        generator gives no map. */
    constexpr const char* uniformDirectionalMap = "UniformDirectionalMap";
    /** The directional-map generator of one colour, which stands in where a directional-map
        generator is needed and none is given. */
    constexpr const char* uniformDirectionalMapGenerator = "UniformDirectionalMapGenerator";
    /** The 3D group whose lights are kept for its content: the pre-pass fills its light list. */
    constexpr const char* push3dContentLayer = "Push3dContentLayer";
    /** The texture modifier that applies its masks: a generator's bounds are narrowed to the box of
        the masks of each active one among its modifiers. */
    constexpr const char* maskTextureModifier = "MaskTextureModifier";
    /** The geometry mask of a texture coordinate ("coordinate": "horizontal", "vertical", "angle" or
        "radius"), which the masks' presets and the texture-based vertex modifiers' defaults name. */
    constexpr const char* textureCoordinateGeometryMask = "TextureCoordinateGeometryMask";
    /** The shape renderer a new shape layer makes by default: without it a shape layer starts with
        no renderer. */
    constexpr const char* defaultShapeRenderer = "DefaultShapeRenderer";
    /** The shape generator of an editable path (a variable of class Path2d) that atomic shape
        generators convert into: without it they cannot be converted. */
    constexpr const char* pathShapeGenerator = "PathShapeGenerator";
    /** The geometry renderer a new stage surface makes by default: without it a surface starts with
        no renderer and is not drawn lit. */
    constexpr const char* pbrSurfaceGeometryRenderer = "PBRSurfaceGeometryRenderer";
    /** The default renderers of the other geometry types: points drawn as sprites (their "sprites"
        object selects the points it draws by its owned pointer "selector"), thick lines, and the
        material of volumes. Without them a geometry of that type has no default renderer. */
    constexpr const char* spritePointsGeometryRenderer = "SpritePointsGeometryRenderer";
    constexpr const char* thickLinesGeometryRenderer = "ThickLinesGeometryRenderer";
    constexpr const char* volumeMaterial = "VolumeMaterial";
    /** The geometry mask that selects particles by their age: a default points renderer for
        particles selects its sprites with one. */
    constexpr const char* ageGeometryMask = "AgeGeometryMask";
    /** The 3D placement that follows a tracker ("tracker", a weak pointer) with some delay: a 3D
        channel or a content map whose camera it places may read the tracker itself instead. */
    constexpr const char* linkToTracker3dPlacement = "LinkToTracker3dPlacement";
    /** The light a video projector casts on the stage (a StandardLightShader with "colorTexture",
        "depthMap", "frustumMatrix", "shadowParameters", "contrast", "attenuation" and
        "influenceRadius"): without it projectors give no light. */
    constexpr const char* videoProjectorLightShader = "VideoProjectorLightShader";
    /** The constant function of a distance giving a percentage ("value"): a video projector hands
        one to its light as the light's attenuation, and does without it. */
    constexpr const char* constantAttenuationFunction = "ConstantFunction({input=PositiveMeters,output=Percentage})";

    /** The channel layer that renders 3D content of a channel ("channel", a weak pointer): a texture
        modifier directly inside one inherits its render resolution, and a processor compo holding
        one is fed by the channel's outermost channel. */
    constexpr const char* pull3dChannelLayer = "Pull3dChannelLayer";
    /** The texture modifier that pulls the modifier stack of a channel ("channel"). */
    constexpr const char* pullModifierStackTextureModifier = "PullModifierStackTextureModifier";
    /** The texture generator that maps the generator it holds in "input". */
    constexpr const char* mapperTextureGenerator = "MapperTextureGenerator";
    /** The texture generator that shows a pipeline node ("source"). */
    constexpr const char* pipelineTextureGenerator = "PipelineTextureGenerator";
    /** The layers that show what a stage display shows: a surface ("surface") or a mapping element
        ("mapping"). */
    constexpr const char* stageSurfaceLayer = "StageSurfaceLayer";
    constexpr const char* stageMappingLayer = "StageMappingLayer";
    /** The 3D layers that show the whole stage of the pipeline. */
    constexpr const char* stagePreview3dLayer = "StagePreview3dLayer";
    constexpr const char* stageSimulation3dLayer = "StageSimulation3dLayer";
    /** The bank of fixture types ("sendThroughDmx", an option whose value selects a device;
        "fixtureTypes"): the content areas its fixtures use are rendered by the machine that sends
        its DMX. */
    constexpr const char* fixtureTypeBank = "FixtureTypeBank";
    /** The LED screen laid over a surface, which locates its own pixels: a stage display of that
        class hands its colorizers its own pixel locator. Recognised by class name only. */
    constexpr const char* surfaceLedScreen = "SurfaceLedScreen";
    /** The renderer older surfaces listed among their "renderables": loading such a surface makes
        that entry its renderer when a class of this name is registered. */
    constexpr const char* surfaceGeometryRenderer = "SurfaceGeometryRenderer";

    /** The particle condition that makes particles collide with a geometry layer it points at: such
        a layer needs no renderer. */
    constexpr const char* collisionParticleCondition = "CollisionParticleCondition";

    /** Every name above. */
    constexpr const char* all[] = { processLauncher, parameterLinkTarget, setConstantLinkModifier, perlinNoiseFunction,
                                    scene3dFileGeometryGenerator, imageSequenceAVFileExporter, remoteControlDevice,
                                    textTextureGenerator, quadFunctionShape, waveformAudioFunctionShape, sineFunctionShape,
                                    linearRampFunctionShape, separateFunction, particleRule, cueListItem,
                                    scene3dFileGroup3dLayerConverter, bitoneColorFunction, standardVideoOutputDevice,
                                    maskTextureModifier,
                                    vantorVideoOutputDevice, uniformTextureGenerator, push3dContentLayer,
                                    textureCoordinateGeometryMask, cubeMapFileDirectionalMapGenerator,
                                    uniformDirectionalMap, uniformDirectionalMapGenerator, defaultShapeRenderer, pathShapeGenerator,
                                    pbrSurfaceGeometryRenderer, spritePointsGeometryRenderer, thickLinesGeometryRenderer,
                                    surfaceGeometryRenderer,
                                    volumeMaterial, ageGeometryMask, linkToTracker3dPlacement, videoProjectorLightShader,
                                    constantAttenuationFunction,
                                    pull3dChannelLayer,
                                    pullModifierStackTextureModifier, mapperTextureGenerator, pipelineTextureGenerator,
                                    stageSurfaceLayer, stageMappingLayer, stagePreview3dLayer, stageSimulation3dLayer,
                                    fixtureTypeBank, surfaceLedScreen, collisionParticleCondition };
}

} // namespace palvo
