#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** The window an audio spectrum weights its samples with, periodic over the transform length N
    (x = 2 pi i / N): "none" 0 (the samples as they are), "triangle" 1, "hanning" 2, "hamming" 3,
    "blackman" 4, "flatTop" 5. Stored by element name; the elements have no labels. */
class AudioSpectrumWindow : public zek::Enumeration
{
public:
    enum : int { none = 0, triangle = 1, hanning = 2, hamming = 3, blackman = 4, flatTop = 5 };
    explicit AudioSpectrumWindow (juce::int64 initialValue = none);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AudioSpectrumWindow": its six elements, in value order, with no labels. */
class AudioSpectrumWindowClass : public zek::EnumerationClassOf<AudioSpectrumWindow, AudioSpectrumWindowClass>
{ public: AudioSpectrumWindowClass(); };

} // namespace palvo
