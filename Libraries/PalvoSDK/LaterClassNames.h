#pragma once

namespace palvo
{

/** Classes that the element code names instead of depending on them. The scope classes of the stage and the contents of several kinds of documents belong to
    modules this build does not register yet: code asks the class registry for them by these names
    (zek::findClass) and does without them while none is registered. The parameter base and the bank of parameters are the tool
    module's, registered with it; these are also the names older documents store them under. */
namespace laterClassNames
{
    /** The parameter base: a variable of a parameter is named by the parameter alone. */
    constexpr const char* parameter = "Parameter";
    /** Two of the elements that scope the lookups of the elements inside them (with mappings, content
        maps and processor compositions): the pipeline's channels and the stage's root element. */
    constexpr const char* channel = "Channel";
    constexpr const char* rootStageElement = "RootStageElement";
    /** The bank of parameters: an older document's loose parameters are gathered into one, and its
        weak pointers to the elements it drives make it no referrer. */
    constexpr const char* parameterBank = "ParameterBank";

    /** The content classes of the kinds of documents whose modules are not built yet: a document
        of such a kind is made for its extension once its class is registered. */
    constexpr const char* shapeGenerator = "ShapeGenerator";
    constexpr const char* shapeModifier = "ShapeModifier";
    constexpr const char* shapeRenderer = "ShapeRenderer";
    constexpr const char* geometryGenerator = "GeometryGenerator";
    constexpr const char* geometryModifier = "GeometryModifier";
    constexpr const char* field = "Field";
    constexpr const char* particleRule = "ParticleRule";
    constexpr const char* geometryLayerUser = "GeometryLayerUser";

    /** The surface components of the geometry module, which the walk for a generator's resolution
        source passes over (as it passes over shape renderers). */
    constexpr const char* surfaceComponent = "SurfaceComponent";

    /** The channel layer that renders 3D content of a channel: a texture modifier directly inside one
        inherits its render resolution. */
    constexpr const char* pull3dChannelLayer = "Pull3dChannelLayer";

    /** The 2D group of layers: with the composition, the 3D group and the scene, the elements that
        receive a new animation bank created for an element inside them. */
    constexpr const char* groupLayer = "GroupLayer";

    /** The cue-list items of the engine: inside one, the cue list drives the animations' transports,
        which their play parameters then leave alone. */
    constexpr const char* cueListItem = "CueListItem";

    /** The converter of the 3D scene import that makes a 3D group layer of a 3D scene file: a
        referenced scene file is converted again when a reference to it is instantiated. */
    constexpr const char* scene3dFileGroup3dLayerConverter = "Scene3dFileGroup3dLayerConverter";

    /** The two-colour gradient of the functions module: the default gradient of the textures that
        show one computed component through a gradient. */
    constexpr const char* bitoneColorFunction = "BitoneColorFunction";

    /** The fragment modifier of the layers' texture module, above the graphics module: the blend
        fragment shaders' selection of modifiers is typed by this name. */
    constexpr const char* fragmentModifier = "FragmentModifier";
}

} // namespace palvo
