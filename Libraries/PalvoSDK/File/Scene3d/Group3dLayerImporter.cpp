#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"

#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

namespace
{
    /** Groups nested deeper than this in a stored scene are left out of the import: a scene read
        from a file must not run the import out of stack. */
    constexpr int maxImportedGroupDepth = 256;

    /** A key that changes every identifier: drawn from the calling service's generator (the system's
        without one); 0 would leave the copies with the stored objects' identifiers. */
    juce::uint64 drawImporterUidKey()
    {
        juce::uint64 key = 0;

        if (auto* service = zek::ServiceInterface::getCurrentOfThread())
            key = service->getRandomGenerator().nextUint64();
        else
            key = (juce::uint64) juce::Random::getSystemRandom().nextInt64();

        return key != 0 ? key : zek::codec::fibonacciMultiplier;
    }

    /** The owned pointer variable called name of object, or null. */
    zek::ObjectOwnedPointer* findOwnedPointer (const zek::Object& object, const char* name)
    {
        return dynamic_cast<zek::ObjectOwnedPointer*> (object.findVariable (name));
    }

    /** Puts a copy (without parent) of the object source holds into target, when source holds one. */
    void copyPlacement (zek::ObjectOwnedPointer* source, zek::ObjectOwnedPointer* target)
    {
        if (source == nullptr || target == nullptr)
            return;

        if (auto* placement = source->get())
            target->set (placement->clone (nullptr), true);
    }

    /** The label and the colour label of the stored element, given to the new one. */
    void copyLabels (const Element& stored, Element& made)
    {
        made.label.setValue (stored.label.getValue(), zek::Notify::yes);
        stored.colorLabel.convertTo (made.colorLabel);
    }

    /** The path of a child in the scene: the prefix, "/" and the name, or the name alone. */
    juce::String joinScenePath (const juce::String& prefix, const juce::String& name)
    {
        return prefix.isEmpty() ? name : prefix + "/" + name;
    }
}

Group3dLayerImporter::Group3dLayerImporter()
    : remapper (drawImporterUidKey())
{
    file.setParent (this);
}

Group3dLayerImporter::~Group3dLayerImporter() = default;

//==============================================================================
zek::Object* Group3dLayerImporter::copyWithFreshUids (zek::ExecutionContext& context, zek::Object& object, zek::Object* parent)
{
    const auto stored = zek::Object::exportState (object, false, true);

    if (stored == nullptr)
        return nullptr;

    return zek::createObjectFromState (context, remapper.cloneWithNewUids (*stored), false, parent);
}

zek::Object* Group3dLayerImporter::instantiateCamera (zek::ExecutionContext& context, zek::Object& storedCamera, zek::Object& group)
{
    return copyWithFreshUids (context, storedCamera, &group);
}

zek::Object* Group3dLayerImporter::instantiateLight (zek::ExecutionContext& context, Light& storedLight, zek::Object& group)
{
    return copyWithFreshUids (context, storedLight, &group);
}

zek::Object* Group3dLayerImporter::instantiateNullLayer (zek::ExecutionContext& context, NullLayer& storedNullLayer, zek::Object& group)
{
    return copyWithFreshUids (context, storedNullLayer, &group);
}

void Group3dLayerImporter::takeIdentifierOf (const zek::Object& stored, zek::Object& made)
{
    // A layer the importer made afresh stands for the stored one as a copy would: with its identifier
    // remapped, and known to the remapper, the animations that follow the stored mesh follow it.
    if (stored.getUid() == 0 || made.isAttached())
        return;

    auto marker = zek::makeState();
    marker->uid = stored.getUid();
    remapper.collectUids (*marker);
    made.setUid (remapper.remapUid (stored.getUid()));
}

bool Group3dLayerImporter::appendCopy (zek::ExecutionContext& context, zek::Object* copy, zek::ObjectOwnedVector& target)
{
    if (copy == nullptr)
        return false;

    // A vector of layers holds layers only: code that reads it takes every element for one.
    auto* elementClass = target.getElementClass();
    auto* copyClass = copy->getClass();

    if (elementClass != nullptr && (copyClass == nullptr || ! copyClass->inheritsFrom (elementClass)))
    {
        context.warning ("The imported " + copy->getClassName() + " cannot be held by " + target.getName());
        copy->destroy();
        return false;
    }

    target.append (copy, true);
    return true;
}

//==============================================================================
std::unique_ptr<Layer> Group3dLayerImporter::importGroup (zek::ExecutionContext& context, Group3dLayer& storedGroup,
                                                          zek::Object& parent, const juce::String& pathPrefix)
{
    return importGroup (context, storedGroup, parent, pathPrefix, 0);
}

std::unique_ptr<Layer> Group3dLayerImporter::importGroup (zek::ExecutionContext& context, Group3dLayer& storedGroup,
                                                          zek::Object& parent, const juce::String& pathPrefix, int depth)
{
    zek::OwnedVector<Camera>* cameras = nullptr;
    zek::OwnedVector<Layer>* layers = nullptr;
    auto group = createGroup (cameras, layers);

    if (group == nullptr || cameras == nullptr || layers == nullptr)
        return nullptr;

    group->setParent (&parent);
    copyLabels (storedGroup, *group);
    copyPlacement (&storedGroup.placement, findOwnedPointer (*group, "placement"));

    for (auto* tool : storedGroup.tools.getElements())
        if (dynamic_cast<AnimationBank*> (tool) == nullptr)
            appendCopy (context, copyWithFreshUids (context, *tool, &group->tools), group->tools);

    for (auto* child : storedGroup.layers.getElements())
    {
        const auto path = joinScenePath (pathPrefix, child->getName());

        if (auto* storedSubGroup = dynamic_cast<Group3dLayer*> (child))
        {
            if (depth >= maxImportedGroupDepth)
            {
                context.warning ("Groups nested deeper than " + juce::String (maxImportedGroupDepth) + " are left out: " + path);
                continue;
            }

            if (auto subGroup = importGroup (context, *storedSubGroup, *layers, path, depth + 1))
                layers->append (subGroup.release(), true);
        }
        else if (auto* storedGeometry = dynamic_cast<GeometryLayer*> (child))
        {
            if (auto layer = importGeometryLayer (context, *storedGeometry, *layers, path))
            {
                takeIdentifierOf (*storedGeometry, *layer);
                copyPlacement (&storedGeometry->placement, findOwnedPointer (*layer, "placement"));
                copyLabels (*storedGeometry, *layer);
                layers->append (layer.release(), true);
            }
        }
        else if (auto* storedLight = dynamic_cast<Light*> (child))
        {
            appendCopy (context, instantiateLight (context, *storedLight, *group), *layers);
        }
        else if (auto* storedNull = dynamic_cast<NullLayer*> (child))
        {
            appendCopy (context, instantiateNullLayer (context, *storedNull, *group), *layers);
        }
    }

    for (auto* storedCamera : storedGroup.cameras.getElements())
    {
        auto* made = instantiateCamera (context, *storedCamera, *group);

        if (dynamic_cast<Camera*> (made) != nullptr)
            cameras->append (made, true);
        else
            appendCopy (context, made, *layers);
    }

    if (auto* storedAnimation = storedGroup.mainAnimation.get())
        if (auto* mainAnimation = findOwnedPointer (*group, "mainAnimation"))
            if (auto* copy = copyWithFreshUids (context, *storedAnimation, mainAnimation))
                mainAnimation->set (copy, true);

    // Last: by now the remapper knows the layers and cameras the banks' animations point at.
    for (auto* tool : storedGroup.tools.getElements())
        if (dynamic_cast<AnimationBank*> (tool) != nullptr)
            appendCopy (context, copyWithFreshUids (context, *tool, &group->tools), group->tools);

    return group;
}

//==============================================================================
std::unique_ptr<GeometryGenerator> Group3dLayerImporter::createGeometryGenerator (const juce::String& subGeometryPath)
{
    auto* generatorClass = zek::findClass (pluginClassNames::scene3dFileGeometryGenerator);

    if (generatorClass == nullptr)
        return nullptr;

    std::unique_ptr<zek::Object> made (generatorClass->createObject (targetParent));
    auto* generator = dynamic_cast<GeometryGenerator*> (made.get());

    if (generator == nullptr)
        return nullptr;

    made.release();
    std::unique_ptr<GeometryGenerator> result (generator);

    if (auto* subGeometry = dynamic_cast<zek::StringObject*> (generator->findVariable ("subGeometryToUse")))
        subGeometry->setValue (subGeometryPath, zek::Notify::yes);

    if (auto* useLocalPlacement = dynamic_cast<zek::Boolean*> (generator->findVariable ("useLocalPlacement")))
        useLocalPlacement->setValue (true);

    if (auto* scene = file.get())
        if (auto* reference = dynamic_cast<FileReference*> (generator->findVariable ("file")))
            reference->setFile (scene);

    return result;
}

//==============================================================================
namespace
{
    /** The first of the places a texture may be, relative to the scene file taken as a folder, that
        exists; else an empty file. */
    juce::File findTextureBeside (const juce::File& sceneAsFolder, const juce::String& relativePath)
    {
        // JUCE takes a name beginning with "~" for the home folder: no part of a scene's path may
        // lead out of the scene's folders that way.
        if (relativePath.isEmpty() || juce::File::isAbsolutePath (relativePath))
            return {};

        const auto sceneFolder = sceneAsFolder.getParentDirectory();
        const juce::File candidates[] =
        {
            sceneAsFolder.getChildFile (relativePath),
            sceneFolder.getChildFile (relativePath),
            sceneFolder.getChildFile ("tex").getChildFile (relativePath),
            sceneFolder.getChildFile ("textures").getChildFile (relativePath),
            sceneFolder.getChildFile (sceneAsFolder.getFileNameWithoutExtension()).getChildFile (relativePath),
        };

        for (const auto& candidate : candidates)
            if (candidate.existsAsFile())
                return candidate;

        return {};
    }
}

juce::File Group3dLayerImporter::findTextureFile (const juce::String& sceneFilePath, const juce::String& storedTexturePath)
{
    auto texturePath = storedTexturePath;

    while (texturePath.startsWithChar ('/'))
        texturePath = texturePath.substring (1);

    if (texturePath.isEmpty() || ! juce::File::isAbsolutePath (sceneFilePath))
        return {};

    const juce::File sceneAsFolder (sceneFilePath);

    // A path of another system ("C:\Maps\wood.png", "\\server\maps\wood.png") is absolute too,
    // though this one cannot open it as it is.
    const auto isForeignAbsolute = (texturePath.length() > 2 && juce::CharacterFunctions::isLetter (texturePath[0])
                                       && texturePath[1] == ':' && (texturePath[2] == '\\' || texturePath[2] == '/'))
                                   || texturePath.startsWith ("\\\\");

    if (! isForeignAbsolute && ! juce::File::isAbsolutePath (texturePath))
        return findTextureBeside (sceneAsFolder, texturePath.replaceCharacter ('\\', '/'));

    // A path of the machine the scene was made on: its file name, then its folder and file name,
    // beside the scene; else the path itself, when it is one of this system.
    const auto parts = juce::StringArray::fromTokens (texturePath.replaceCharacter ('\\', '/'), "/", {});
    const auto fileName = parts[parts.size() - 1];
    const auto folderName = parts.size() > 1 ? parts[parts.size() - 2] : juce::String();
    auto found = findTextureBeside (sceneAsFolder, fileName);

    if (found == juce::File() && folderName.isNotEmpty())
        found = findTextureBeside (sceneAsFolder, folderName + "/" + fileName);

    if (found == juce::File() && ! isForeignAbsolute)
        found = juce::File (texturePath);

    return found;
}

void Group3dLayerImporter::assignTextureFile (zek::Object& object, const juce::String& sceneFilePath, const juce::String& storedTexturePath)
{
    const auto texture = findTextureFile (sceneFilePath, storedTexturePath);

    if (texture == juce::File())
        return;

    if (auto* reference = dynamic_cast<FileReference*> (object.findVariableOfClass (FileReference::getStaticClass())))
        reference->setNativeFile (texture);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Group3dLayerImporter)

Group3dLayerImporterClass::Group3dLayerImporterClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace palvo
