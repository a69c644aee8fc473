// Parameter banks and parameters as a stored document gives them, and the texts that parameter
// values are parsed from. The first byte picks what is fuzzed: a text converted into each value
// class a parameter may hold, or a parameter bank (or a parameter) loaded from State text and then
// kept in step as the engine does when it loads it: inconsistent states dropped, states rebuilt after
// the parameters, recalls in every direction. Whatever the text says, nothing reads out of bounds
// and a bank keeps its invariants: as many values per state as parameters, an index below the
// number of states.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tool/ParameterBank.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <cstdlib>

namespace
{
    const char* const classNames[] = { "ParameterBank", "Parameter(Percentage)", "Parameter(String)", "ParametersState" };

    const char* const valueClassNames[] = { "Real", "Integer", "Boolean", "Color", "ColorWithAlpha", "Seconds", "Percentage", "String" };

    void convertText (const juce::String& text)
    {
        juce::ignoreUnused (palvo::colorFromText (text));

        zek::StringObject source;
        source.set (text);

        for (auto* name : valueClassNames)
        {
            palvo::fuzz::ObjectHandle target (zek::findClass (name)->createObject());

            if (target == nullptr)
                std::abort();

            palvo::assignValueFromText (text, *target);
            juce::ignoreUnused (palvo::assignParameterValue (source, *target));
        }
    }

    void checkBank (palvo::ParameterBank& bank)
    {
        for (int i = 0; i < bank.states.getNumElements(); ++i)
            if (auto* state = bank.states.getTypedElement (i); state == nullptr || ! bank.isStateConsistent (state->objects))
                std::abort();

        if (bank.states.getNumElements() > 0 && bank.currentStateIndex.getValue() >= bank.states.getNumElements())
            std::abort();
    }

    void useBank (palvo::ParameterBank& bank)
    {
        // As when the loaded bank joins the engine's tree: attached, then preloaded.
        bank.attachVariables();
        bank.preload();
        checkBank (bank);

        juce::StringArray names;
        bank.getParameterNames (names);
        juce::String error;
        juce::ignoreUnused (bank.captureFromTargets (error));

        for (auto* trigger : { &bank.applyNext, &bank.applyPrevious, &bank.applyRandom, &bank.saveAsNew })
            trigger->trig();

        bank.loop.setValue (true);
        bank.applyPrevious.trig();
        bank.recording.setValue (true);

        if (bank.parameters.getNumElements() > 1)
            bank.parameters.move (0, bank.parameters.getNumElements() - 1, true);

        checkBank (bank);
        bank.removeDisconnectedParameters();
        checkBank (bank);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size >= 1 && data[0] == 0xff)
    {
        if (const auto text = zek::fuzz::inputAsText (data + 1, size - 1, 1u << 12))
            convertText (*text);

        return 0;
    }

    zek::ToStringExecutionContext context;
    const auto picked = zek::fuzz::pickClassAndState (data, size, classNames, context);

    if (! picked.has_value())
        return 0;

    const auto object = palvo::fuzz::createListedObject (*picked->cls);

    zek::loadObjectFromState (*object, context, picked->state, false);

    if (auto* bank = dynamic_cast<palvo::ParameterBank*> (object.get()))
        useBank (*bank);

    if (auto* parameter = dynamic_cast<palvo::Parameter*> (object.get()))
    {
        zek::SuccessStatus status;
        juce::ignoreUnused (parameter->getName(), parameter->checkStatus (status), parameter->getOutputClass());
        parameter->pending = true;
        parameter->applyPendingValue();
    }

    juce::ignoreUnused (zek::Object::exportState (*object, false, false), object->toString());
    return 0;
}
