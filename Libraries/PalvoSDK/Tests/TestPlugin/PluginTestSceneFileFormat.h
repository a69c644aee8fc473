#pragma once

// The test plug-in's 3D scene format: a tiny text scene (".tscene"), one statement a line:
//   codec <text> / author <text>   what the scene file shows of itself
//   mesh <vertices> <triangles>   a geometry layer with an owned generator of that size
//   light / camera / null          a light, a camera of the group, an empty layer
//   material / animation           one more entry in the group's material or animation bank
//   group ... end                  a nested group of 3D layers
// Blank lines and lines starting with "#" are skipped. Header-only, as the plug-in's other format.

#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/FileFormatInput.h"
#include "PalvoSDK/File/Scene3dFile.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Light.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvotestplugin
{

/** The largest scene file read. */
constexpr juce::int64 pluginTestSceneMaximumFileSize = (juce::int64) 1 << 20;
/** Groups nested deeper than this are refused. */
constexpr int pluginTestSceneMaximumDepth = 64;

/** The light of the test scenes (the kinds of lights belong to the 3D module). */
class PluginTestSceneLight : public palvo::Light {};

class PluginTestSceneLightClass : public zek::CppClassOf<PluginTestSceneLight, PluginTestSceneLightClass>
{ public: PluginTestSceneLightClass() : CppClassOf ({ "Light", false, {}, {} }) {} };

/** Reads a tiny text scene into a group of 3D layers; a Scene3dFile learns its codec, author and
    statistics from it. */
class PluginTestSceneFileFormat : public palvo::FileFormat
{
public:
    bool canLoad (palvo::FileFormatInput&) override     { return true; }

    std::unique_ptr<zek::Object> load (palvo::FileFormatInput& input) override
    {
        auto& context = input.getContext();
        auto* stream = input.getStream();

        if (stream == nullptr)
        {
            context.error ("Could not open file " + input.fileName);
            return nullptr;
        }

        if (stream->getTotalLength() > pluginTestSceneMaximumFileSize)
        {
            context.error (input.fileName + " is larger than a test scene may be");
            return nullptr;
        }

        auto root = std::make_unique<palvo::Group3dLayer>();
        std::vector<palvo::Group3dLayer*> groups { root.get() };
        juce::String codec ("Test Scene"), author;
        const auto lines = juce::StringArray::fromLines (stream->readEntireStreamAsString());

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
            else if (word == "camera")      group.cameras.append (new palvo::Camera(), false);
            else if (word == "null")        group.layers.append (new palvo::NullLayer(), false);
            else if (word == "material")    bankOf<palvo::MaterialBank> (group).materials.append (new palvo::NullLayer(), false);
            else if (word == "animation")   bankOf<palvo::AnimationBank> (group).animations.append (new palvo::TimelineCue(), false);
            else if (word == "mesh")
            {
                const auto sizes = juce::StringArray::fromTokens (rest, " ", {});
                auto* generator = new palvo::OwnedGeometryGenerator();
                generator->vertexCount.setValue (juce::jlimit (0, 1 << 30, sizes[0].getIntValue()));
                generator->triangleCount.setValue (juce::jlimit (0, 1 << 30, sizes[1].getIntValue()));
                auto* mesh = new palvo::GeometryLayer();
                mesh->geometryGenerator.set (generator, false);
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

        if (auto* scene = dynamic_cast<palvo::Scene3dFile*> (input.file))
        {
            scene->codec.set (codec);
            scene->author.set (author);
            scene->computeStatistics (*root);
        }

        return root;
    }

private:
    /** The group's first bank of that kind, added at the end of its tools when it has none. */
    template <class Bank>
    static Bank& bankOf (palvo::Group3dLayer& group)
    {
        for (int i = 0; i < group.tools.getNumElements(); ++i)
            if (auto* bank = dynamic_cast<Bank*> (group.tools.getElement (i)))
                return *bank;

        auto* bank = new Bank();
        group.tools.append (bank, false);
        return *bank;
    }
};

class PluginTestSceneFileFormatClass : public zek::CppClassOf<PluginTestSceneFileFormat, PluginTestSceneFileFormatClass>
{
public:
    PluginTestSceneFileFormatClass()
        : CppClassOf ({ "FileFormat(Group3dLayer)", false, { { "fileExtensions", "\"tscene\"" } }, {} }) {}
};

} // namespace palvotestplugin
