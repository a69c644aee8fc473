/*
 * Keeps a pixel size, the preset that names it and its aspect ratio in step when the size or the
 * preset is edited, loaded or set by code. Edits arrive in variableChanged, which works under a
 * silent scope so that its own writes are not handled again; setSize and the loaders rely on the
 * same helpers, which match the size against a fixed table and reduce the ratio. The inheritable
 * variant adds a source: while its preset says inherited, setSource writes the source's size into
 * width and height, and updatePresetFromSize leaves that preset alone.
 */
#include "PalvoSDK/Type/ImageResolution.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    using Preset = ImageResolution::PresetSize;

    /** The sizes of the presets 0 to 38, in element order; the ratio is the reduced size, but 16:10 for 8:5. */
    constexpr Preset presetSizes[] =
    {
        { 320, 200, 16, 10 },   { 320, 240, 4, 3 },     { 352, 288, 11, 9 },    { 384, 288, 4, 3 },
        { 480, 320, 3, 2 },     { 640, 480, 4, 3 },     { 800, 480, 5, 3 },     { 768, 576, 4, 3 },
        { 800, 600, 4, 3 },     { 1024, 576, 16, 9 },   { 1024, 600, 128, 75 }, { 1024, 768, 4, 3 },
        { 1024, 1024, 1, 1 },   { 1152, 768, 3, 2 },    { 1152, 864, 4, 3 },    { 1280, 720, 16, 9 },
        { 1280, 768, 5, 3 },    { 1280, 800, 16, 10 },  { 1280, 854, 640, 427 }, { 1280, 1024, 5, 4 },
        { 1400, 1050, 4, 3 },   { 1600, 1200, 4, 3 },   { 1920, 1080, 16, 9 },  { 1920, 1200, 16, 10 },
        { 2048, 1080, 256, 135 }, { 2048, 1536, 4, 3 }, { 2048, 2048, 1, 1 },   { 2560, 1080, 64, 27 },
        { 2560, 1440, 16, 9 },  { 2560, 1600, 16, 10 }, { 2560, 2048, 5, 4 },   { 3200, 2400, 4, 3 },
        { 3440, 1440, 43, 18 }, { 3840, 2160, 16, 9 },  { 4096, 2160, 256, 135 }, { 4096, 4096, 1, 1 },
        { 7568, 3784, 2, 1 },   { 8192, 4096, 2, 1 },   { 8192, 8192, 1, 1 },
    };
    // A preset's value is its index in the table, and custom is the first value past the end. A
    // size added without renumbering the presets stops the build here instead of shifting the
    // lookups.
    static_assert (std::size (presetSizes) == imageResolutionPresets::custom);

    bool isInherited (const ImageResolutionPreset& preset) noexcept
    {
        return preset.getValue() == imageResolutionPresets::inheritedResolution;
    }
}

//==============================================================================
ImageResolution::ImageResolution()
    : preset (imageResolutionPresets::hd1080), width (1920), height (1080)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &preset, &width, &height, &linked, &aspectRatio })
        variable->setParent (this);

    // A zero numerator marks the ratio as not yet usable: variableChanged then takes it from the
    // size at the next edit of a side, or when linked changes, instead of scaling by it.
    aspectRatio.p.setValue (0, zek::Notify::no);
}

ImageResolution::ImageResolution (juce::int32 newWidth, juce::int32 newHeight)
    : ImageResolution()
{
    const zek::ScopedLoadingState silent (*this);
    // The starting preset must not be the inherited one, which updatePresetFromSize would keep.
    // The last call below replaces it with the match for the size, so 0 × 0 ends as custom.
    preset.setValue (imageResolutionPresets::cga, zek::Notify::no);
    width.setValue (newWidth, zek::Notify::no);
    height.setValue (newHeight, zek::Notify::no);
    applyMinimumSize (true);
    updateAspectRatio();
    updatePresetFromSize();
}

ImageResolution::~ImageResolution() = default;

ImageResolutionClass* ImageResolution::getStaticClass() noexcept    { return ImageResolutionClass::getInstance(); }

ImageResolution::PresetSize ImageResolution::getPresetSize (int presetValue) noexcept
{
    if (presetValue >= 0 && presetValue < (int) std::size (presetSizes))
        return presetSizes[presetValue];

    // Values outside the table, custom among them, have no size of their own. The zero sides are
    // what isPresetAllowed tests for, and the denominator 1 keeps the ratio divisible.
    return { 0, 0, 0, 1 };
}

// Both sides must match exactly and in this order: 1920 × 1080 gives 22, while 1080 × 1920 and
// 1920 × 1081 give custom. No size occurs twice in the table, so the search order does not affect
// the answer.
int ImageResolution::findPreset (juce::int32 w, juce::int32 h) noexcept
{
    for (int i = 0; i < (int) std::size (presetSizes); ++i)
        if (presetSizes[i].width == w && presetSizes[i].height == h)
            return i;

    return imageResolutionPresets::custom;
}

// The two values that stand for no fixed size have their texts here; the others are looked up in
// the preset class. An empty result means that there is no label to show.
juce::String ImageResolution::getPresetLabel (int presetValue)
{
    if (presetValue == imageResolutionPresets::custom)                return "Custom";
    if (presetValue == imageResolutionPresets::inheritedResolution)   return "Inherited";

    auto* cls = ImageResolutionPresetClass::getInstance();
    const auto index = cls != nullptr ? cls->findElementByValue ((juce::int32) presetValue) : -1;

    if (index < 0)
        return {};

    const auto label = cls->getElementLabel (index, "us-en");

    // A label with this prefix counts as no label, so the caller gets the same empty string as for
    // an unknown value.
    if (label.startsWith ("Unnamed "))
        return {};

    // The word stands in the label for the sign, which is put back for display.
    return label.replace ("Plus", "+");
}

// Writes the size and ratio a named preset stands for. Custom and inherited name no size, so they
// leave the current one untouched.
void ImageResolution::applyPreset()
{
    const auto value = (int) preset.getValue();

    if (value == imageResolutionPresets::custom || value == imageResolutionPresets::inheritedResolution)
        return;

    const auto size = getPresetSize (value);
    width.setValue (size.width);
    height.setValue (size.height);
    applyMinimumSize (true);
    // The ratio comes from the table rather than from updateAspectRatio, so that 1280 × 800 reads
    // 16:10 and not the reduced 8:5.
    aspectRatio.p.setValue (size.ratioNumerator);
    aspectRatio.q.setValue (size.ratioDenominator);
}

// Re-matches the preset after a change of size, but never ends inheritance: an inheriting
// resolution that takes its source's 1920 × 1080 must stay inheriting, not turn into the preset of
// that size.
void ImageResolution::updatePresetFromSize()
{
    if (! isInherited (preset))
        preset.setValue (findPreset (width.getValue(), height.getValue()));
}

// Unlike updatePresetFromSize, this also replaces the inherited preset, which is how a stored
// override ends inheritance.
void ImageResolution::selectPresetFromSize()
{
    preset.setValue (findPreset (width.getValue(), height.getValue()));
}

void ImageResolution::updateAspectRatio()
{
    aspectRatio.setReduced (width.getValue(), height.getValue());
}

// The limit belongs to the declaration this value is held under, not to the value, so two
// resolutions can have different minimums. It is read again at each call; without a declaration or
// the attribute, the default MinimumSize applies.
ImageResolution::MinimumSize ImageResolution::getMinimumSize() const
{
    auto* declaration = getDeclaration();

    if (declaration == nullptr || ! declaration->hasAttribute ("minimum"))
        return {};

    // A minimum that does not read as a pixel size is no minimum; the import reports why.
    zek::PixelSize minimum;

    if (! zek::loadObjectFromState (minimum, zek::getCurrentExecutionContext(), declaration->getAttribute ("minimum"), false))
        return {};

    return { minimum.width.getValue(), minimum.height.getValue() };
}

// Raises one side to its minimum and tells whether it had to. variableChanged uses the answer: a
// raised side is no longer what was typed, so the linked ratio is not applied to it. With a
// minimum width of 64, a width of 10 becomes 64 and the result is true.
bool ImageResolution::applyMinimumSize (bool widthChanged)
{
    const auto minimum = getMinimumSize();
    auto& side = widthChanged ? width : height;
    const auto least = widthChanged ? minimum.width : minimum.height;

    if (side.getValue() >= least)
        return false;

    side.setValue (least);
    return true;
}

bool ImageResolution::isSizeAllowed (juce::int32 w, juce::int32 h) const
{
    const auto minimum = getMinimumSize();
    return w >= minimum.width && h >= minimum.height;
}

bool ImageResolution::isPresetAllowed (int presetValue) const
{
    const auto size = getPresetSize (presetValue);
    // A value without a size, such as custom, cannot fall below the minimum and is allowed.
    return size.width == 0 || size.height == 0 || isSizeAllowed (size.width, size.height);
}

void ImageResolution::setSize (juce::int32 newWidth, juce::int32 newHeight, zek::Notify notify)
{
    // An unchanged size stops here: nothing is notified, and the preset is not matched again
    // either.
    if (newWidth == width.getValue() && newHeight == height.getValue())
        return;

    {
        // Without the silence, each write would run variableChanged on a half-set size. Linked at
        // 16:9, setting 800 × 600 would first turn the height into 450, and the following 600
        // would then turn the width into 1067. The scope closes before the notification below, so
        // the change is announced once, with all values in step.
        const zek::ScopedLoadingState silent (*this);
        width.setValue (newWidth);
        height.setValue (newHeight);
        applyMinimumSize (true);
        updateAspectRatio();
        updatePresetFromSize();
    }

    if (notify == zek::Notify::yes)
        changed();
}

void ImageResolution::setSize (const zek::PixelSize& size, zek::Notify notify)
{
    setSize (size.width.getValue(), size.height.getValue(), notify);
}

// Sets a size and makes the preset follow it, even from the inherited one.
void ImageResolution::setPixelSize (juce::int32 newWidth, juce::int32 newHeight)
{
    const zek::ScopedLoadingState silent (*this);
    setSize (newWidth, newHeight);
    // This cannot be left to setSize, which returns early for an unchanged size and keeps an
    // inheriting preset.
    preset.setValue (findPreset (newWidth, newHeight));
}

//==============================================================================
bool ImageResolution::isConvertibleTo (zek::Object& target)
{
    // These are the targets assignTo fills itself; a type added to one method has to be added to
    // the other.
    if (dynamic_cast<graphics::IVector2d*> (&target) != nullptr || dynamic_cast<graphics::Vector2d*> (&target) != nullptr)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool ImageResolution::load (zek::ObjectImporter& importer)
{
    // A refused entry still leaves the others loaded: the variables are brought back in step (a
    // loaded preset with the size it names) before the failure is returned.
    const auto loaded = zek::Object::load (importer);
    finishLoading (importer);
    return loaded;
}

void ImageResolution::finishLoading (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();   // a copy: reading entries pushes onto the importer's stack

    // A named preset overrides a stored size ("custom" and "inheritedResolution" keep it).
    if (state != nullptr && state->findVariableValue ("preset") != nullptr)
    {
        applyPreset();

        // A named preset has just brought its own ratio, while custom and inherited keep the one
        // that was loaded. With no stored ratio, it is worked out from the size instead.
        if (state->findVariableValue ("aspectRatio") == nullptr)
            updateAspectRatio();

        return;
    }

    // With no stored preset, the size decides: 1280 × 720 becomes preset 15, and a size outside
    // the table becomes custom. An inheriting preset stays as it is.
    updatePresetFromSize();
    applyMinimumSize (true);
    updateAspectRatio();
}

bool ImageResolution::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The entry holds both sides in one value and goes through setSize, so that preset and ratio
    // follow it. findVariable knows the same name.
    if (name == "size")
    {
        // An entry with one side only keeps the other.
        zek::PixelSize size (width.getValue(), height.getValue());
        const auto result = importer.importObject (size);
        setSize (size);
        return result;
    }

    // Returning true counts these entries as loaded without reading them, so a stored linked
    // leaves the current value alone. InheritableImageResolution reads "inherited" itself before
    // its call gets here.
    if (name == "inherited" || name == "linked")
        return true;

    return zek::Object::loadVariable (importer, name);
}

zek::Object* ImageResolution::findVariable (const juce::String& name) const
{
    // The whole resolution answers for its size; the cast is needed because the lookup is const
    // but hands out a mutable object.
    if (name == "size")
        return const_cast<ImageResolution*> (this);

    return zek::Object::findVariable (name);
}

// Brings the other variables in step after an edit of one. A preset brings its size and ratio, a
// side brings the other side when linked, and a change of the ratio itself moves nothing.
void ImageResolution::variableChanged (zek::Object& variable, zek::Object&)
{
    if (isInSilentUpdate())
        return;

    // The writes below would otherwise enter this method again: a width edit would set the height,
    // which would set the width in turn.
    const zek::ScopedLoadingState silent (*this);

    if (&variable == &preset)
    {
        applyPreset();
        return;
    }

    const auto p = aspectRatio.p.getValue(), q = aspectRatio.q.getValue();
    // The zero denominator is tested first, so the division is not reached with it. A zero
    // quotient is refused as well, since the width is divided by the ratio further down.
    const bool unusableRatio = q == 0 || (float) p / (float) q == 0.0f;

    if (&variable == &linked)
    {
        // Linking keeps a usable ratio as it stands; one that cannot be scaled by is taken from
        // the current size.
        if (unusableRatio)
            updateAspectRatio();

        return;
    }

    if (&variable != &width && &variable != &height)
        return;

    const bool widthEdited = &variable == &width;
    const bool raised = applyMinimumSize (widthEdited);

    // Here the other side stays as it is, and the ratio and preset are taken from the new size.
    // That makes the ratio current for when the sides are linked later.
    if (raised || ! linked.getValue() || unusableRatio)
    {
        updateAspectRatio();
        updatePresetFromSize();
        return;
    }

    const auto ratio = (float) p / (float) q;

    if (widthEdited)
    {
        // Adding 0.5 before the cast rounds a positive size to the nearest pixel. At 16:9, a width
        // of 1366 gives 768.375 and so 768; in the other branch, a height of 1000 gives 1777.78
        // and so 1778.
        height.setValue ((juce::int32) ((float) width.getValue() / ratio + 0.5f));
        applyMinimumSize (false);
    }
    else
    {
        width.setValue ((juce::int32) ((float) height.getValue() * ratio + 0.5f));
        applyMinimumSize (true);
    }

    updatePresetFromSize();
}

bool ImageResolution::assignTo (zek::Object& target) const
{
    if (auto* integers = dynamic_cast<graphics::IVector2d*> (&target))
    {
        integers->x.setValue (width.getValue());
        integers->y.setValue (height.getValue());
        return true;
    }

    if (auto* reals = dynamic_cast<graphics::Vector2d*> (&target))
    {
        reals->x.setValue ((double) width.getValue());
        reals->y.setValue ((double) height.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

//==============================================================================
InheritableImageResolution::InheritableImageResolution()
    : ImageResolution (0, 0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &sourceResolutionName, &sourceResolutionCanvas, &sourceResolution })
        variable->setParent (this);

    // The base constructor has matched 0 × 0 to custom, so the inherited preset has to be set
    // after it.
    preset.setValue (imageResolutionPresets::inheritedResolution, zek::Notify::no);
    // The declared default: a copy of an inheriting resolution takes only its preset (copyTo), so a
    // member that started elsewhere would never equal the class's default instance.
    sourceResolutionName.setValue ("Inherited Resolution", zek::Notify::no);
}

InheritableImageResolution::~InheritableImageResolution() = default;

InheritableImageResolutionClass* InheritableImageResolution::getStaticClass() noexcept
{
    return InheritableImageResolutionClass::getInstance();
}

void InheritableImageResolution::setSourceCanvas (const juce::String& name, Canvas* canvas)
{
    zek::PixelSize size;

    if (canvas != nullptr)
    {
        const auto resolution = canvas->getResolution();
        size.width.setValue ((juce::int32) resolution.x, zek::Notify::no);
        size.height.setValue ((juce::int32) resolution.y, zek::Notify::no);
    }

    setSource (name, canvas, size);
}

// Records the source in any case, so that it is known when inheritance is switched on, but takes
// over its size only while inheriting.
void InheritableImageResolution::setSource (const juce::String& name, Canvas* canvas, const zek::PixelSize& size)
{
    sourceResolutionName.setValue (name);

    // The class's default instance holds no canvas: it is what other instances are compared with,
    // not a value in use.
    if (! hasFlag (defaultInstance))
        sourceResolutionCanvas.set (canvas != nullptr ? &canvas->asObject() : nullptr, true);

    sourceResolution.width.setValue (size.width.getValue());
    sourceResolution.height.setValue (size.height.getValue());

    const auto w = size.width.getValue(), h = size.height.getValue();

    // A zero side means the source has no usable size, and the last one is kept. The comparison
    // avoids opening a transaction when nothing would change.
    if (isInherited (preset) && w != 0 && h != 0 && (w != width.getValue() || h != height.getValue()))
    {
        // Following the source is no edit of the user's: it is not recorded for undo.
        const zek::VolatileTransactionScope scope (*this);
        setSize (size);
    }
}

// Any kind of ImageResolution is accepted as target, not just this class. An inheriting one passes
// on its preset without its size; otherwise the size is copied and setPixelSize finds the preset
// for it.
bool InheritableImageResolution::copyTo (zek::Object& target) const
{
    auto* resolution = dynamic_cast<ImageResolution*> (&target);

    if (resolution == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);

    if (isInherited (preset))
        resolution->preset.setValue (imageResolutionPresets::inheritedResolution);
    else
        resolution->setPixelSize (width.getValue(), height.getValue());

    return true;
}

bool InheritableImageResolution::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();   // a copy: reading entries pushes onto the importer's stack

    // Written before the class reached version 1: a missing size was the default 1920 × 1080.
    if (state == nullptr || state->getVersion() == 0)
    {
        // This has to come before the base class loads, so that stored sides overwrite these
        // values and just the missing ones keep them.
        width.setValue (1920);
        height.setValue (1080);
    }

    return ImageResolution::load (importer);
}

bool InheritableImageResolution::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "inherited")
    {
        // The temporary starts from the current state. When the entry says false, the preset is
        // matched to the size known so far; if no preset entry is stored, finishLoading matches it
        // again once the remaining entries are in.
        zek::Boolean inherited (isInherited (preset));
        const auto result = importer.importObject (inherited);
        preset.setValue (inherited.getValue() ? (int) imageResolutionPresets::inheritedResolution
                                              : findPreset (width.getValue(), height.getValue()));
        return result;
    }

    // The same choice with the opposite sense: true means a size of its own, false means
    // inherited.
    if (name == "overrideResolution")
    {
        zek::Boolean overrides (! isInherited (preset));
        const auto result = importer.importObject (overrides);

        if (overrides.getValue())
            selectPresetFromSize();
        else
            preset.setValue (imageResolutionPresets::inheritedResolution);

        return result;
    }

    return ImageResolution::loadVariable (importer, name);
}

bool InheritableImageResolution::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &width || &variable == &height)
    {
        // The dependencies are declared before any return, so that the answer is asked for again
        // when the preset or the canvas changes, whatever it is now. The cast is there because
        // they are declared on mutable variables.
        auto& self = const_cast<InheritableImageResolution&> (*this);
        declarator.declareDependency (self.preset);
        declarator.declareDependency (self.sourceResolutionCanvas);

        // With a source canvas, the sides can be typed in under the custom preset alone; an
        // inherited or named one determines them. Without a canvas, the base class decides.
        if (self.sourceResolutionCanvas.isSet() && preset.getValue() != imageResolutionPresets::custom)
            return false;
    }

    return ImageResolution::isVariableEditable (variable, declarator);
}

//==============================================================================
ImageResolutionClass::ImageResolutionClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"Image Resolution\"" }, { "animatable", "false" } },
                    { ZEK_VARIABLE (ImageResolution, preset, "ImageResolutionPreset", false, { { "default", "\"hd1080\"" } }),
                      ZEK_VARIABLE (ImageResolution, width, "PositiveInteger", false, { { "default", "1920" }, { "maximum", "32768" } }),
                      ZEK_VARIABLE (ImageResolution, height, "PositiveInteger", false, { { "default", "1080" }, { "maximum", "32768" } }),
                      ZEK_VARIABLE (ImageResolution, linked, "Boolean", false),
                      ZEK_VARIABLE (ImageResolution, aspectRatio, "Rational", false,
                                    { { "default", "{p=16,q=9}" }, { "internal", "true" } }) } })
{
}

// The three source variables are declared internal and kept out of the parameters, as setSource
// fills them. The name's default has to equal the text the constructor sets.
InheritableImageResolutionClass::InheritableImageResolutionClass()
    : CppClassOf ({ "ImageResolution", false,
                    { { "friendlyName", "\"Image Resolution with default\"" }, { "heightWhenUsedInParameterRow", "55" },
                      { "resizableWhenUsedInParameterRow", "false" } },
                    { ZEK_VARIABLE (InheritableImageResolution, sourceResolutionName, "String", false,
                                    { { "default", "\"Inherited Resolution\"" }, { "displayInParameters", "false" }, { "internal", "true" } }),
                      ZEK_VARIABLE (InheritableImageResolution, sourceResolutionCanvas, "ObjectWeakPointer", false,
                                    { { "displayInParameters", "false" }, { "internal", "true" } }),
                      ZEK_VARIABLE (InheritableImageResolution, sourceResolution, "PixelSize", false,
                                    { { "displayInParameters", "false" }, { "internal", "true" } }) } })
{
}

void InheritableImageResolutionClass::declareVariables (zek::ExecutionContext& context)
{
    // The inherited declarations are this class's own copies: changing their defaults leaves
    // ImageResolution's alone. The ratio of the 0 × 0 default is 0/1, as the size gives it (16/9
    // would be a ratio that no load or edit of that size brings back).
    const std::pair<const char*, const char*> defaults[] =
        { { "preset", "\"inheritedResolution\"" }, { "width", "0" }, { "height", "0" }, { "aspectRatio", "{p=0,q=1}" } };

    // The defaults must be in place before the base call below declares the variables, and must
    // agree with what the constructor leaves behind.
    for (auto& d : defaults)
        setVariableAttribute (d.first, "default",
                              zek::State::readFromText (context, d.second,
                                                        juce::String ("Declaration of InheritableImageResolution::") + d.first + "::default"));

    CppClassOf::declareVariables (context);
}

} // namespace palvo
