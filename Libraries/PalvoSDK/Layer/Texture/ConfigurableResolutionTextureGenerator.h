#pragma once

#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Type/ImageResolution.h"

namespace palvo
{

//==============================================================================
/**
    A texture generator whose output size is its `resolution` ("InheritableImageResolution", not in
    presets): by default it follows the canvas around the generator (findResolutionSource), under
    the name of that source followed by " Resolution", for instance "Parent Compo Resolution" in a
    composition's texture layer or "Device Resolution" under a video output. A user who picks another
    preset or a size of their own stops the following. `inheritedSize` is the physical size of the
    canvas followed, (0, 0) without one. Abstract: each kind still produces its texture.

    The resolution is refreshed before every update and around loading; a change of its width or
    height tells the canvas users (signalCanvasChanged). Rendering thread.
*/
class ConfigurableResolutionTextureGenerator : public TextureGenerator
{
public:
    ConfigurableResolutionTextureGenerator();
    ~ConfigurableResolutionTextureGenerator() override;

    InheritableImageResolution resolution;
    /** The size of the canvas whose resolution is followed; (0, 0) without one. */
    glm::vec2 inheritedSize { 0.0f, 0.0f };

    /** Offers the resolution of the canvas around the generator to `resolution` (which takes it
        while it inherits and the size has no zero side) and records that canvas's size. */
    void refreshInheritedResolution();

    /** `inheritedSize`. */
    glm::vec2 getSize() const override                              { return inheritedSize; }
    /** `resolution`'s width and height. */
    glm::vec2 getResolution() const override;

    /** refreshInheritedResolution, then the element's. */
    bool preUpdate (FrameInformation& frame) override;
    /** On the rendering service's thread, the resolution is refreshed before and after the load. */
    bool load (zek::ObjectImporter& importer) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ConfigurableResolutionTextureGenerator": abstract, base "TextureGenerator";
    `resolution` (InheritableImageResolution, excluded from presets). */
class ConfigurableResolutionTextureGeneratorClass : public zek::CppClassOf<ConfigurableResolutionTextureGenerator,
                                                                           ConfigurableResolutionTextureGeneratorClass>
{ public: ConfigurableResolutionTextureGeneratorClass(); };

/** The meta-class "JuceBasedTextureGenerator": abstract, base "ConfigurableResolutionTextureGenerator",
    no variables and no behaviour; generator classes of other libraries derive from it. It has no
    compiled class of its own. */
class JuceBasedTextureGeneratorClass : public zek::CppClassOf<ConfigurableResolutionTextureGenerator, JuceBasedTextureGeneratorClass>
{ public: JuceBasedTextureGeneratorClass(); };

} // namespace palvo
