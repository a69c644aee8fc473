/*
 * Turns the text of a sample rate into a rate that its parent device offers. The rates are read
 * from the parent again on each call, with nothing cached, and serve both as the choices and as
 * the candidates of the nearest-value search. That search never alters the held text, so the text
 * and the rate returned may differ; here only loading writes the text.
 */
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <cmath>

namespace palvo
{

namespace
{
    // The parent's rates as value objects, so that the choices keep the rates' own text form.
    template <class Function>
    void forEachAvailableSampleRate (const zek::Object& rate, Function&& function)
    {
        auto* parent = rate.getParent();

        // The device declares the rates it can run at beside this value; the variable is read by
        // name so that a value held by anything else simply offers nothing.
        if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (parent != nullptr ? parent->findVariable ("availableSampleRates") : nullptr))
            for (int i = 0; i < vector->getNumElements(); ++i)
                if (auto* value = dynamic_cast<zek::Real*> (vector->getElement (i)))
                    function (*value);
    }
}

AudioDeviceSampleRate::AudioDeviceSampleRate() = default;

std::vector<double> AudioDeviceSampleRate::getAvailableSampleRates() const
{
    std::vector<double> rates;
    forEachAvailableSampleRate (*this, [&rates] (const zek::Real& value) { rates.push_back (value.getValue()); });
    return rates;
}

void AudioDeviceSampleRate::getChoices (juce::StringArray& choices) const
{
    choices.clearQuick();
    forEachAvailableSampleRate (*this, [&choices] (const zek::Real& value) { choices.add (value.toString()); });
}

double AudioDeviceSampleRate::findNearestRate (double value, const std::vector<double>& available)
{
    if (available.empty())
        return value;

    auto nearest = available.front();
    auto nearestDistance = std::abs (nearest - value);

    for (auto rate : available)
    {
        const auto distance = std::abs (rate - value);

        // The strict comparison keeps the earlier entry on a tie: with 44100 and 48000 available,
        // 46050 lies 1950 from both and yields 44100.
        if (distance < nearestDistance)
        {
            nearest = rate;
            nearestDistance = distance;
        }
    }

    // A nearest entry of 0 is not handed out: for the value 10 with entries 0 and 44100 the search
    // ends at 0, and the caller gets 10 back.
    return nearest == 0.0 ? value : nearest;
}

double AudioDeviceSampleRate::getSampleRate() const
{
    return findNearestRate (get().getDoubleValue(), getAvailableSampleRates());
}

bool AudioDeviceSampleRate::load (zek::ObjectImporter& importer)
{
    if (importer.getStateType() == zek::State::Type::real)
    {
        // The number is stored through its text form, since a text is what this object holds and
        // what getSampleRate later parses.
        setValue (juce::String (importer.getCurrentState()->getReal()), zek::Notify::yes);
        return true;
    }

    return ConfigurableString::load (importer);
}

PALVO_DEFINE_STATIC_CLASS (AudioDeviceSampleRate)

AudioDeviceSampleRateClass::AudioDeviceSampleRateClass() : CppClassOf ({ "ConfigurableString", false, {}, {} }) {}

} // namespace palvo
