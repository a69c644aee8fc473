#pragma once

// The test plug-in's 3D scene format: a tiny text scene (".tscene"), one statement a line:
//   codec <text> / author <text>   what the scene file shows of itself
//   mesh <vertices> <triangles>   a geometry layer with an owned generator of that size
//   light / camera / null          a light, a camera of the group, an empty layer
//   material / animation           one more entry in the group's material or animation bank
//   group ... end                  a nested group of 3D layers
// Blank lines and lines starting with "#" are skipped. Header-only, as the plug-in's other format.

#include "PalvoSDK/File/FileFormatInput.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerFileFormat.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Tests/TestMesh.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Utf8Validation.h"

namespace palvotestplugin
{

/** The largest scene file read. */
constexpr juce::int64 pluginTestSceneMaximumFileSize = (juce::int64) 1 << 20;
/** Groups nested deeper than this are refused. */
constexpr int pluginTestSceneMaximumDepth = 64;
/** The vertices and triangles that the meshes of one scene may have together: a mesh past them is
    made smaller. */
constexpr juce::int64 pluginTestSceneMeshBudget = (juce::int64) 1 << 24;

/** The light of the test scenes (the kinds of lights belong to the 3D module). */
class PluginTestSceneLight : public palvo::Light {};

class PluginTestSceneLightClass : public zek::CppClassOf<PluginTestSceneLight, PluginTestSceneLightClass>
{ public: PluginTestSceneLightClass() : CppClassOf ({ "Light", false, {}, {} }) {} };

/** The group's first bank of that kind, added at the end of its tools when it has none. */
template <class Bank>
Bank& pluginTestSceneBankOf (palvo::Group3dLayer& group)
{
    for (int i = 0; i < group.tools.getNumElements(); ++i)
        if (auto* bank = dynamic_cast<Bank*> (group.tools.getElement (i)))
            return *bank;

    auto* bank = new Bank();
    group.tools.append (bank, false);
    return *bank;
}

/** Reads a tiny text scene (size bytes of UTF-8) into a new group of 3D layers, its codec and author
    into codec and author (left as they are when it names none). Null, with an error in context, for
    bytes that are no well-formed UTF-8 and for groups nested deeper than pluginTestSceneMaximumDepth;
    unknown statements are warnings. */
inline std::unique_ptr<palvo::Group3dLayer> readPluginTestScene (const char* bytes, size_t size, zek::ExecutionContext& context,
                                                                  juce::String& codec, juce::String& author)
{
    if (! zek::utf8::isWellFormed (bytes, size))
    {
        context.error ("The scene is not UTF-8 text");
        return nullptr;
    }

    const auto text = juce::String::fromUTF8 (bytes, (int) size);
    auto root = std::make_unique<palvo::Group3dLayer>();
    std::vector<palvo::Group3dLayer*> groups { root.get() };
    const auto lines = juce::StringArray::fromLines (text);
    auto meshBudget = pluginTestSceneMeshBudget;
    const auto takeFromBudget = [&meshBudget] (int wanted)
    {
        const auto taken = juce::jlimit ((juce::int64) 0, meshBudget, (juce::int64) wanted);
        meshBudget -= taken;
        return (juce::uint32) taken;
    };

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        const auto word = line.upToFirstOccurrenceOf (" ", false, false);
        const auto rest = line.fromFirstOccurrenceOf (" ", false, false).trim();
        auto& group = *groups.back();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        if (word == "codec")            codec = rest;
        else if (word == "author")      author = rest;
        else if (word == "light")       group.layers.append (new PluginTestSceneLight(), false);
        else if (word == "camera")      group.cameras.append (new palvo::AffineCamera(), false);
        else if (word == "null")        group.layers.append (new palvo::NullLayer(), false);
        else if (word == "material")    pluginTestSceneBankOf<palvo::MaterialBank> (group).materials.append (new palvo::NullLayer(), false);
        else if (word == "animation")   pluginTestSceneBankOf<palvo::AnimationBank> (group).animations.append (new palvo::TimelineCue(), false);
        else if (word == "mesh")
        {
            const auto sizes = juce::StringArray::fromTokens (rest, " ", {});
            auto* generator = new palvo::OwnedGeometryGenerator();
            const auto numVertices = takeFromBudget (sizes[0].getIntValue());
            palvo::test::addTestMesh (generator->geometry, numVertices, takeFromBudget (sizes[1].getIntValue()));
            auto* mesh = new palvo::GeometryLayer();
            mesh->generator.set (generator, false);
            group.layers.append (mesh, false);
        }
        else if (word == "group")
        {
            if ((int) groups.size() > pluginTestSceneMaximumDepth)
            {
                context.error ("Groups nested too deep at line " + juce::String (i + 1));
                return nullptr;
            }

            auto* nested = new palvo::Group3dLayer();
            group.layers.append (nested, false);
            groups.push_back (nested);
        }
        else if (word == "end" && groups.size() > 1)
        {
            groups.pop_back();
        }
        else
        {
            context.warning ("Unknown statement at line " + juce::String (i + 1) + ": " + word);
        }
    }

    return root;
}

/** Keeps the errors and the warnings a reader reports, one line each. */
class PluginTestSceneReport : public zek::ExecutionContextView
{
public:
    void error (const juce::String& text) override      { errors.add (text); }
    void warning (const juce::String& text) override    { warnings.add (text); }

    juce::StringArray errors, warnings;
};

/** Reads a tiny text scene into a group of 3D layers; a Scene3dFile learns its author from it (the
    base counts its statistics and sets its codec). */
class PluginTestSceneFileFormat : public palvo::Group3dLayerFileFormat
{
public:
    bool canLoad (palvo::FileFormatInput&) override     { return true; }

    std::unique_ptr<palvo::Group3dLayer> loadGroup3dLayer (palvo::FileFormatInput& input, juce::String& codec, juce::String& error) override
    {
        auto* stream = input.getStream();

        if (stream == nullptr)
        {
            error = "Could not open file " + input.fileName;
            return nullptr;
        }

        if (stream->getTotalLength() > pluginTestSceneMaximumFileSize)
        {
            error = input.fileName + " is larger than a test scene may be";
            return nullptr;
        }

        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock (bytes);

        zek::ExecutionContext reading;
        auto* report = new PluginTestSceneReport();
        reading.addView (std::unique_ptr<zek::ExecutionContextView> (report));

        juce::String author;
        auto root = readPluginTestScene (static_cast<const char*> (bytes.getData()), bytes.getSize(), reading, codec, author);
        error = (root == nullptr ? report->errors : report->warnings).joinIntoString ("\n");

        if (root == nullptr)
            return nullptr;

        if (auto* scene = dynamic_cast<palvo::Scene3dFile*> (input.file))
            scene->author.set (author);

        return root;
    }
};

class PluginTestSceneFileFormatClass : public zek::CppClassOf<PluginTestSceneFileFormat, PluginTestSceneFileFormatClass>
{
public:
    PluginTestSceneFileFormatClass()
        : CppClassOf ({ "Group3dLayerFileFormat", false, { { "fileExtensions", "\"tscene\"" } }, {} }) {}
};

} // namespace palvotestplugin
