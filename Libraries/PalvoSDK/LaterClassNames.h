#pragma once

namespace palvo
{

/** Classes that the element code names instead of depending on them. The 3D placements of the
    layers, the project and the scope classes of the stage belong to modules this build does not
    register yet: code asks the class registry for them by these names (zek::findClass) and does
    without them while none is registered. The parameter base and the bank of parameters are the tool
    module's, registered with it; these are also the names older documents store them under. */
namespace laterClassNames
{
    /** The parameter base: a variable of a parameter is named by the parameter alone. */
    constexpr const char* parameter = "Parameter";
    /** The 3D placement: a geometry layer user pushes its placement while it is visited. */
    constexpr const char* placement3d = "Placement3d";
    /** The texture generator that shows a referenced document: the data root brings a document in
        as one when it is imported by reference. */
    constexpr const char* referenceTextureGenerator = "ReferenceTextureGenerator";

    /** The elements that scope the lookups of the elements inside them, nearest first in this order. */
    constexpr const char* scopeClasses[] = { "Mapping", "Channel", "ContentMap", "RootStageElement", "ProcessorCompo" };
    /** The project: an element inside its master scene is scoped by that scene. */
    constexpr const char* project = "Project";
    /** The bank of parameters: an older document's loose parameters are gathered into one, and its
        weak pointers to the elements it drives make it no referrer. */
    constexpr const char* parameterBank = "ParameterBank";
    /** The scene document: a scene turns into a reference element only as a secret choice. */
    constexpr const char* sceneDocument = "SceneDocument";
}

} // namespace palvo
