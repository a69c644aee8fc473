/*
 * Ties each window constant to the element name it is stored under; the meta-class holds these
 * pairs, and each value object passes the one shared meta-class instance to its enumeration base.
 */
#include "PalvoSDK/Engine/Device/AudioSpectrumWindow.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AudioSpectrumWindow::AudioSpectrumWindow (juce::int64 initialValue)
    : Enumeration (AudioSpectrumWindowClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (AudioSpectrumWindow)

AudioSpectrumWindowClass::AudioSpectrumWindowClass()
{
    addElement ("none", {}, AudioSpectrumWindow::none);
    addElement ("triangle", {}, AudioSpectrumWindow::triangle);
    addElement ("hanning", {}, AudioSpectrumWindow::hanning);
    addElement ("hamming", {}, AudioSpectrumWindow::hamming);
    addElement ("blackman", {}, AudioSpectrumWindow::blackman);
    addElement ("flatTop", {}, AudioSpectrumWindow::flatTop);
}

} // namespace palvo
