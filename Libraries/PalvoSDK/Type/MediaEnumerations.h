#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

// The closed enumerations of the media values. Element values are stored in documents and element
// names in State texts: never renumber or rename them (the misspelt names are spelt so in stored data).
// A new value holds element 0; getStaticClass() is null outside the type library's lifetime.

#define PALVO_MEDIA_ENUMERATION(Name) \
    class Name##Class; \
    class Name : public zek::Enumeration \
    { \
    public: \
        explicit Name (juce::int64 initialValue = 0); \
        static Name##Class* getStaticClass() noexcept; \
    }; \
    class Name##Class : public zek::EnumerationClassOf<Name, Name##Class> \
    { \
    public: \
        Name##Class(); \
    }; \
    inline Name##Class* Name::getStaticClass() noexcept { return Name##Class::getInstance(); }

/** The named image resolutions (sizes in ImageResolution); "custom" is a size of no preset,
    "inheritedResolution" a size taken from a source. */
PALVO_MEDIA_ENUMERATION (ImageResolutionPreset)
/** The numbering convention of control universes: "artNet", "sAcn", "none". */
PALVO_MEDIA_ENUMERATION (UniverseUnit)
/** The unit in which canvas values are shown and typed: "percents" ("%"), "pixels" ("px"), "meters" ("m"). */
PALVO_MEDIA_ENUMERATION (CanvasUnit)
/** The axis order of Euler angles: "xyz" to "zyx". */
PALVO_MEDIA_ENUMERATION (EulerAnglesOrder)
/** A reduction factor from "one" down to "oneOverSixtyFour" in powers of two. */
PALVO_MEDIA_ENUMERATION (DownSamplingFactor)
/** How an image is fitted into an output: "fitInside", "fitOutside", "pixelPerfect", "stretch". */
PALVO_MEDIA_ENUMERATION (FitMode)
/** "AND", "OR". */
PALVO_MEDIA_ENUMERATION (LogicalOperator)

#undef PALVO_MEDIA_ENUMERATION

/** Element values of ImageResolutionPreset that code refers to. */
namespace imageResolutionPresets
{
    enum : int { cga = 0, vga = 5, hd720 = 15, wxga2 = 17, hd1080 = 22, uhdOne = 33, heightKSquare = 38,
                 custom = 39, inheritedResolution = 40, numPresets = 41 };
}

/** Element values of FitMode. */
namespace fitModes
{
    enum : int { fitInside = 0, fitOutside = 1, pixelPerfect = 2, stretch = 3 };
}

/** Element values of CanvasUnit. */
namespace canvasUnits
{
    enum : int { percents = 0, pixels = 1, meters = 2 };
}

} // namespace palvo
