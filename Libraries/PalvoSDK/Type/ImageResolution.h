#pragma once

#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

class Canvas;
class ImageResolutionClass;
class InheritableImageResolutionClass;

//==============================================================================
/**
    The pixel size of an image, a texture or an output: a named preset, the width and height, a
    linked flag that keeps the aspect ratio while one side is edited, and the aspect ratio (internal,
    not in ordinary exports). The variables stay consistent: choosing a preset sets its size (and its
    own ratio, 16:10 rather than 8:5); changing the size selects the preset of exactly that size or
    "custom"; the ratio follows the size. A "minimum" pixel size declared on the resolution's variable
    is enforced on the side each operation names (the width for presets, setSize and loading).

    A named preset in a loaded State overrides a stored width and height ("custom" keeps them). Older
    States wrap the size in an entry "size"; a stored "linked" is not restored.

    Like every object it is used by one thread at a time.
*/
class ImageResolution : public zek::Object
{
public:
    /** "hd1080", 1920 × 1080, not linked, ratio 0/1 (instances made through the class get 16/9). */
    ImageResolution();
    /** The given size with the preset of that size or "custom", and its ratio. */
    ImageResolution (juce::int32 width, juce::int32 height);
    ~ImageResolution() override;

    ImageResolutionPreset preset;
    zek::PositiveInteger width, height;
    zek::Boolean linked;
    zek::Rational aspectRatio;

    struct PresetSize
    {
        juce::int32 width, height, ratioNumerator, ratioDenominator;
    };

    /** The size and ratio of a preset; 0 × 0 (ratio 0/1) for "custom", "inheritedResolution" and unknown values. */
    static PresetSize getPresetSize (int preset) noexcept;
    /** The first preset of exactly that size, else "custom" (also for 0 × 0). */
    static int findPreset (juce::int32 width, juce::int32 height) noexcept;
    /** "Custom", "Inherited", else the element's "us-en" label: empty for the unnamed ones, "Plus" shown as "+". */
    static juce::String getPresetLabel (int preset);

    /** Sets the preset's size, the minimum width and the preset's ratio; nothing for "custom" and "inheritedResolution". */
    void applyPreset();
    /** The preset of the current size, unless the preset is "inheritedResolution". */
    void updatePresetFromSize();
    /** The preset of the current size, even when it was "inheritedResolution". */
    void selectPresetFromSize();
    /** The ratio of the current size, reduced; 0/1 when a side is 0. */
    void updateAspectRatio();
    struct MinimumSize
    {
        juce::int32 width = 0, height = 0;
    };

    /** The "minimum" pixel size of this resolution's declaration; 0 × 0 without one. */
    MinimumSize getMinimumSize() const;
    /** Raises the width (or, when widthChanged is false, the height) to the minimum; true when it changed. */
    bool applyMinimumSize (bool widthChanged);
    bool isSizeAllowed (juce::int32 width, juce::int32 height) const;
    bool isPresetAllowed (int preset) const;
    /** Sets a different size with its ratio and preset (silently), then one change of the resolution
        when notify is yes. An equal size does nothing. */
    void setSize (juce::int32 newWidth, juce::int32 newHeight, zek::Notify notify = zek::Notify::yes);
    void setSize (const zek::PixelSize& size, zek::Notify notify = zek::Notify::yes);
    /** setSize, then the preset of that size even when it was "inheritedResolution". */
    void setPixelSize (juce::int32 newWidth, juce::int32 newHeight);

    static ImageResolutionClass* getStaticClass() noexcept;

    //==============================================================================
    /** True for graphics::IVector2d and graphics::Vector2d targets; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "size" is the resolution itself. */
    zek::Object* findVariable (const juce::String& name) const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** graphics::IVector2d takes the size as integers, graphics::Vector2d as reals. */
    bool assignTo (zek::Object& target) const override;
    bool areChangesAtomic() const override      { return true; }

protected:
    /** Steps 2 and 3 of loading, after the variables were read. */
    void finishLoading (zek::ObjectImporter& importer);
};

//==============================================================================
/**
    An image resolution that may take its size from a named source canvas: while its preset is
    "inheritedResolution" (the default) it follows the source whenever the owner calls setSource or
    setSourceCanvas. A source with a zero side is recorded but not applied. Its width and height are
    not editable while a source is set and the preset is not "custom". Class version 1: a State of
    version 0 without a size reads as 1920 × 1080.
*/
class InheritableImageResolution : public ImageResolution
{
public:
    /** 0 × 0, "inheritedResolution", no source; the source name is "Inherited Resolution" (the declared default). */
    InheritableImageResolution();
    ~InheritableImageResolution() override;

    zek::StringObject sourceResolutionName;
    zek::ObjectWeakPointer sourceResolutionCanvas;
    zek::PixelSize sourceResolution;

    /** The canvas's pixel resolution (truncated; 0 × 0 without a canvas), then setSource. */
    void setSourceCanvas (const juce::String& name, Canvas* canvas);
    /** Records the source; applies its size (in one volatile scope) when inheriting and it has no zero side. */
    void setSource (const juce::String& name, Canvas* canvas, const zek::PixelSize& size);

    static InheritableImageResolutionClass* getStaticClass() noexcept;

    /** Only the preset "inheritedResolution" when this one inherits; else the target takes this size. */
    bool copyTo (zek::Object& target) const override;
    bool load (zek::ObjectImporter& importer) override;
    /** Older booleans "inherited" and "overrideResolution" set the preset. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
};

/** "ImageResolution" ("Image Resolution", not animatable). */
class ImageResolutionClass : public zek::CppClassOf<ImageResolution, ImageResolutionClass>
{
public:
    ImageResolutionClass();
};

/** "InheritableImageResolution" (version 1): the inherited defaults become "inheritedResolution", 0 × 0. */
class InheritableImageResolutionClass : public zek::CppClassOf<InheritableImageResolution, InheritableImageResolutionClass>
{
public:
    InheritableImageResolutionClass();
    int getVersion() const override     { return 1; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
