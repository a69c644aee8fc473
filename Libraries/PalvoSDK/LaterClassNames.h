#pragma once

namespace palvo
{

/** Classes of later pieces of the SDK that the code names instead of depending on them. The 3D
    placements of the layers, the scope classes of the stage and the contents of several kinds of
    documents belong to modules this build does not register yet: code asks the class registry for
    them by these names (zek::findClass) and does without them while none is registered. A name lives
    here only until its class lands: from then on the code uses the class itself. Classes that no
    piece of the SDK declares are PluginClassNames.h's. */
namespace laterClassNames
{
    /** The 3D placement: a geometry layer user pushes its placement while it is visited. */
    constexpr const char* placement3d = "Placement3d";

    /** The elements that scope the lookups of the elements inside them, nearest first in this order. */
    constexpr const char* scopeClasses[] = { "Mapping", "Channel", "ContentMap", "RootStageElement", "ProcessorCompo" };

    /** The content classes of the kinds of documents whose modules are not built yet: a document
        of such a kind is made for its extension once its class is registered. */
    constexpr const char* textureModifier = "TextureModifier";
    constexpr const char* shapeGenerator = "ShapeGenerator";
    constexpr const char* shapeModifier = "ShapeModifier";
    constexpr const char* shapeRenderer = "ShapeRenderer";
    constexpr const char* geometryGenerator = "GeometryGenerator";
    constexpr const char* geometryModifier = "GeometryModifier";
    constexpr const char* field = "Field";
    constexpr const char* geometryLayerUser = "GeometryLayerUser";

    /** The layer that wraps a texture generator: a cue transport inside the generator belongs, for
        automation, to the layer around it (as one inside a geometry generator belongs to its
        geometry layer). */
    constexpr const char* textureLayer = "TextureLayer";

    /** The 2D group of layers: with the composition, the 3D group and the scene, the elements that
        receive a new animation bank created for an element inside them. */
    constexpr const char* groupLayer = "GroupLayer";
}

} // namespace palvo
