#pragma once

#include "Graphics/Type/TextureWrapMode.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

namespace graphics
{

//==============================================================================
/**
    The sampling state of a texture, which the buffer layer turns into a sampler object: linear
    filtering for minification and magnification, the wrap mode of each texture coordinate, the
    anisotropy and whether the texture is compared with depth.

    Two couplings keep it consistent while it is edited. With bindFilters on, changing one filter
    changes the other, and switching bindFilters on sets both to (minification OR magnification).
    With bindWrapModes on, changing one wrap mode copies it into the two others, and switching
    bindWrapModes on copies the horizontal mode into the vertical and depth ones. The couplings do
    not run while the record is loaded, copied or built as a default, nor inside the setters below.

    Changes of its variables are atomic: the record changes as a whole. Used by one thread at a time,
    like every object.
*/
class SamplingParameters : public zek::Object
{
public:
    /** Filters on and bound, every wrap mode clampToEdge and bound, anisotropy 16, no depth compare. */
    SamplingParameters();

    zek::Boolean minificationFilter;
    zek::Boolean magnificationFilter;
    zek::Boolean bindFilters;
    TextureWrapMode horizontalWrapMode;
    TextureWrapMode verticalWrapMode;
    TextureWrapMode depthWrapMode;
    zek::Boolean bindWrapModes;
    zek::PositiveInteger anisotropy;
    zek::Boolean compareWithDepth;

    /** Sets both filters as given; when they differ, first switches bindFilters off. The couplings
        stay out of it; each variable still notifies its own change. */
    void setFilters (bool minification, bool magnification);
    /** Sets the horizontal and vertical wrap modes to mode (a TextureWrapMode value); the depth mode
        stays as it is, whatever bindWrapModes says. */
    void setWrapMode (juce::int64 mode);
    /** Sets the horizontal and vertical wrap modes; when they differ, first switches bindWrapModes off. */
    void setWrapModes (juce::int64 horizontal, juce::int64 vertical);

    //==============================================================================
    bool areChangesAtomic() const override      { return true; }
    /** Runs the couplings described above for a variable the user or a caller changed. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "SamplingParameters" (base "Object"). */
class SamplingParametersClass : public zek::CppClassOf<SamplingParameters, SamplingParametersClass>
{
public:
    SamplingParametersClass();
};

} // namespace graphics
