// Reads arbitrary bytes as a preset file of a preset library, through the very reader a library uses
// for its class files, then uses the presets as the preset selector does: lists their names, checks
// and applies each to an element of the stored class (a description tool when the class is unknown
// or no element), stores the element back into the preset and exports the list as a library writes
// it. Whatever the file says, nothing reads out of bounds, the re-exported list reads back, and it
// holds as many presets as were read.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/Element/Tool.h"
#include "Zek/Core/ObjectExporter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, (size_t) palvo::ElementPresetLibrary::maxPresetFileSize);

    if (! text.has_value())
        return 0;

    zek::ToStringExecutionContext context;
    auto* list = palvo::ElementPresetLibrary::readPresetsText (context, *text, "fuzz.preset", nullptr);

    if (list == nullptr)
        return 0;

    palvo::fuzz::ObjectHandle target;
    auto* elementClass = list->elementClass.getClass();

    if (elementClass != nullptr && elementClass->inheritsFrom (palvo::Element::getStaticClass()))
        target.reset (elementClass->createObject());

    if (dynamic_cast<palvo::Element*> (target.get()) == nullptr)
        target.reset (new palvo::DescriptionTool());

    auto& element = *dynamic_cast<palvo::Element*> (target.get());
    juce::ignoreUnused (list->getName(), list->isWritable());
    const auto count = list->presets.getNumElements();

    for (int i = 0; i < count; ++i)
    {
        auto* preset = list->presets.getTypedElement (i);

        if (preset == nullptr)
            continue;

        juce::ignoreUnused (preset->name.get(), list->isCompatibleWith (element, *preset));
        preset->applyTo (element, nullptr);

        if (auto* elementPreset = dynamic_cast<palvo::ElementPreset*> (preset))
            elementPreset->storeFrom (element, false);
    }

    const auto written = zek::StateObjectExporter::objectToState (*list, zek::ObjectExporter::omitDefaultValues
                                                                             | zek::ObjectExporter::omitUids, true);
    auto* reread = palvo::ElementPresetLibrary::readPresetsText (context, written->toText(), "fuzz.preset (written)", nullptr);

    if (reread == nullptr || reread->presets.getNumElements() != count)
        std::abort();

    reread->releaseReference();
    list->releaseReference();
    return 0;
}
