/*
 * Keeps the counts of a 3D scene and starts its import into the element tree. computeStatistics
 * walks the stored group and fills the seven counts, which then feed the advice to merge meshes,
 * the information text, the media properties and the question asked before a heavy import.
 * importScene runs on the user interface's side: it may ask first, then sends a blocking call to
 * the rendering service and turns the answer into an owned element or a reported error. The counts
 * must be up to date before importScene for its question to match the scene.
 */
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Scene3d/ImportScene3dFileRemoteCall.h"
#include "PalvoSDK/Element/Element.h"

#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

namespace
{
    /** Groups nested deeper than this in one scene are not counted: a scene read from a file must
        not run the counting out of stack. */
    constexpr int maxCountedGroupDepth = 256;

    /** Adds amount to count, staying at the largest count rather than wrapping round. */
    void addToCount (zek::PositiveInteger& count, juce::int64 amount)
    {
        // The sum is made in 64 bits, so it can pass the 32-bit limit before it is cut back:
        // 2147483640 plus 10 is stored as 2147483647. A negative amount adds nothing. The change
        // is not signalled here; computeStatistics does that once at the end.
        const auto sum = (juce::int64) count.getValue() + juce::jmax ((juce::int64) 0, amount);
        count.setValue ((juce::int32) juce::jmin (sum, (juce::int64) std::numeric_limits<juce::int32>::max()), zek::Notify::no);
    }

    juce::Font sceneLabelFont()     { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font sceneValueFont()     { return juce::Font (12.0f, juce::Font::plain); }
}

Scene3dFile::Scene3dFile()
{
    // The element type is spelled out because the list mixes StringObject and PositiveInteger
    // pointers, from which no common type can be deduced. A variable added to this class belongs
    // in this list, in the one of the other constructor and in declareCachedVariables.
    for (auto* variable : std::initializer_list<zek::Object*> { &codec, &author, &materials, &animations, &lights,
                                                               &cameras, &meshes, &vertices, &triangles })
        variable->setParent (this);
}

Scene3dFile::Scene3dFile (const juce::File& path) : DataFile (path)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &codec, &author, &materials, &animations, &lights,
                                                               &cameras, &meshes, &vertices, &triangles })
        variable->setParent (this);
}

void Scene3dFile::computeStatistics (Group3dLayer& group)
{
    // Starting from zero lets the function run again on the same file without doubling the counts.
    // Neither this nor the counting signals a change, so a listener is not told of a half-made
    // total.
    for (auto* count : { &materials, &animations, &lights, &cameras, &meshes, &vertices, &triangles })
        count->setValue (0, zek::Notify::no);

    addStatistics (group, 0);

    for (auto* count : { &materials, &animations, &lights, &cameras, &meshes, &vertices, &triangles })
        count->changed();
}

void Scene3dFile::addStatistics (Group3dLayer& group, int depth)
{
    // The root group has depth 0, so groups down to depth 256 are counted and one at 257 is left
    // out with everything below it.
    if (depth > maxCountedGroupDepth)
        return;

    for (int i = 0; i < group.tools.getNumElements(); ++i)
    {
        if (auto* animationBank = dynamic_cast<AnimationBank*> (group.tools.getElement (i)))
            addToCount (animations, (juce::int64) animationBank->animations.size());
        else if (auto* materialBank = dynamic_cast<MaterialBank*> (group.tools.getElement (i)))
            addToCount (materials, (juce::int64) materialBank->materials.size());
    }

    // Cameras live in their own vector and not among the layers, so they are added in one step for
    // each group visited.
    addToCount (cameras, (juce::int64) group.cameras.size());

    for (int i = 0; i < group.layers.getNumElements(); ++i)
    {
        auto* layer = group.layers.getElement (i);

        if (dynamic_cast<Light*> (layer) != nullptr)
        {
            addToCount (lights, 1);
        }
        else if (auto* geometryLayer = dynamic_cast<GeometryLayer*> (layer))
        {
            // Only a generator that holds its own geometry counts as a mesh. A layer without a
            // generator, or with one of another kind, adds nothing to the three totals.
            if (auto* generator = dynamic_cast<OwnedGeometryGenerator*> (geometryLayer->generator.get()))
            {
                addToCount (meshes, 1);
                addToCount (vertices, generator->getVertexCount());
                addToCount (triangles, generator->getTriangleCount());
            }
        }
        else if (auto* subGroup = dynamic_cast<Group3dLayer*> (layer))
        {
            addStatistics (*subGroup, depth + 1);
        }
    }
}

bool Scene3dFile::checkSupport (juce::String& message)
{
    // 20 meshes pass and 21 give the advice. message is left untouched when the scene passes.
    if (meshes.getValue() <= maxAdvisedMeshes)
        return true;

    message = "Merge as much possible your mesh, and put your object in separated files to enchancement palvo loading speed of 3D Models !";
    return false;
}

void Scene3dFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    DataFile::declareCachedVariables (declarator);

    for (auto* variable : std::initializer_list<zek::Object*> { &codec, &author, &materials, &animations, &lights,
                                                               &cameras, &meshes, &vertices, &triangles })
        declarator.declareDependency (*variable);
}

void Scene3dFile::bindMediaProperties (MediaProperties& record)
{
    // The record gets the addresses of this file's variables, not their values, so it must not be
    // used after the file is gone.
    record.codec = &codec;
    record.width = &vertices;
    record.height = &triangles;
    record.depth = &materials;
    record.author = &author;
}

juce::AttributedString Scene3dFile::getInformation()
{
    auto text = DataFile::getInformation();
    const auto line = [&text] (const juce::String& label, const juce::String& value)
    {
        text.append (label, sceneLabelFont());
        text.append (value + "\n", sceneValueFont());
    };

    line ("Codec: ", codec.get().isEmpty() ? juce::String ("N/A") : codec.get());

    if (author.get().isNotEmpty())
        line ("Author: ", author.get());

    line ("Materials: ", materials.toString());
    line ("Animations: ", animations.toString());
    line ("Lights: ", lights.toString());
    line ("Cameras: ", cameras.toString());
    line ("Meshes: ", meshes.toString());

    // Vertices and triangles are only ever added together with a mesh, so without meshes both
    // lines would show 0.
    if (meshes.getValue() != 0)
    {
        line ("Vertices: ", vertices.toString());
        line ("Triangles: ", triangles.toString());
    }

    return text;
}

std::unique_ptr<Element> Scene3dFile::importScene (zek::Class* importerClass, zek::Object& targetParent)
{
    auto& context = zek::getCurrentExecutionContext();

    // One limit passed is enough to ask, and a value equal to its limit does not: 100 meshes go
    // through, 101 raise the question.
    if (meshes.getValue() > maxUnquestionedMeshes || triangles.getValue() > maxUnquestionedTriangles
         || vertices.getValue() > maxUnquestionedVertices)
    {
        const auto question = "      " + nativeFile.getFile().getFileName() + " is heavy: " + meshes.toString() + " meshes, "
                            + triangles.toString() + " triangles and " + vertices.toString() + " vertices."
                            + "\n      The loading of the file may take a lot of time and the result may be unusable in realtime.\n"
                            + "      It's highly recommanded to save your work before continue.\n"
                            + "      Are you sure you want to load it anyway ?"
                            + "\n\n      (Please make sure to merge the maximum of meshes with your modeler to avoid long loading times,\n"
                            + "       see documentation for details).";

        // The section titles the box; "Cancel" comes first.
        const zek::ScopedExecutionSection section (context, "3D Mesh is heavy");

        // Returning here comes before the call is built, so a cancelled import sends nothing to
        // the rendering service.
        if (! context.askQuestion (question, "Continue loading", "Cancel", false))
            return nullptr;
    }

    auto* current = zek::Service::getCurrent();
    auto* rendering = current != nullptr ? current->getServiceByName (renderingServiceName) : nullptr;

    if (rendering == nullptr)
        return nullptr;

    // The call lives on this stack frame, which is enough because callRemoteBlocking returns only
    // once the wait is over.
    ImportScene3dFileRemoteCall call (*this, importerClass, targetParent);
    auto* answer = zek::callRemoteBlocking (*rendering, call, importTimeoutMs);

    if (answer == nullptr)
        return nullptr;

    // From here the returned pointer owns the answer. An answer of another kind stays this
    // function's to destroy, which happens below after an error status has been reported.
    if (auto* element = dynamic_cast<Element*> (answer))
        return std::unique_ptr<Element> (element);

    if (auto* status = dynamic_cast<zek::SuccessStatus*> (answer))
        zek::reportStatus (context, *status);

    answer->destroy();
    return nullptr;
}

bool Scene3dFile::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Answers true without reading anything from the importer, so the name never reaches DataFile.
    if (name == "information")
        return true;

    return DataFile::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (Scene3dFile)

Scene3dFileClass::Scene3dFileClass()
    : CppClassOf ({ "DataFile", false, { { "fileContent", "Group3dLayer" } },
                    { ZEK_VARIABLE (Scene3dFile, codec, "String", true),
                      ZEK_VARIABLE (Scene3dFile, author, "String", true),
                      ZEK_VARIABLE (Scene3dFile, materials, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, animations, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, lights, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, cameras, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, meshes, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, vertices, "PositiveInteger", true),
                      ZEK_VARIABLE (Scene3dFile, triangles, "PositiveInteger", true) } })
{
}

} // namespace palvo
