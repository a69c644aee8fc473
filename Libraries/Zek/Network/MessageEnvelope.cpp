/*
 * Packs message States and two service names into one variables State in binary form, and unpacks
 * it again. Both writers build the same tree through buildEnvelope and differ in where the bytes
 * go: one replaces a frame payload, the other appends to a memory block. The reader clears its
 * outputs, parses, refuses leftover bytes and only then fills the outputs, so a failed read leaves
 * no partial result.
 */
#include "Zek/Network/MessageEnvelope.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateBinaryLimits.h"

namespace zek
{

namespace
{
    void buildEnvelope (State& envelope, const MessageStates& messages, const juce::String& sourceService,
                        const juce::String& targetService)
    {
        envelope.setType (State::Type::variables);
        envelope.reserveVariables (2 + (int) messages.size());
        envelope.addVariable ("sourceService", makeState (sourceService));
        envelope.addVariable ("targetService", makeState (targetService));

        // Three messages become "message", "m1" and "m2". The reader does not look at these names,
        // so the order of insertion alone keeps the sequence.
        for (size_t i = 0; i < messages.size(); ++i)
            envelope.addVariable (i == 0 ? juce::String ("message") : "m" + juce::String ((juce::int64) i), messages[i]);
    }
}

bool writeMessageEnvelope (const MessageStates& messages, const juce::String& sourceService,
                           const juce::String& targetService, FramePayload& payload)
{
    State envelope;
    buildEnvelope (envelope, messages, sourceService, targetService);

    // Written to a local payload first: a writeBinary that fails midway then leaves the caller's
    // payload untouched.
    FramePayload written;
    FramePayloadOutputStream stream (written);

    if (! envelope.writeBinary (stream))
        return false;

    payload = std::move (written);
    return true;
}

bool writeMessageEnvelope (const MessageStates& messages, const juce::String& sourceService,
                           const juce::String& targetService, juce::MemoryBlock& block)
{
    State envelope;
    buildEnvelope (envelope, messages, sourceService, targetService);

    const auto previousSize = block.getSize();
    bool written = false;

    {
        // The stream must be destroyed before block is resized or used: it grows block ahead of
        // the data and trims it to the written length in its destructor.
        juce::MemoryOutputStream stream (block, true);
        stream.preallocate (previousSize + 1024);
        written = envelope.writeBinary (stream);
    }

    if (! written)
        block.setSize (previousSize);

    return written;
}

bool readMessageEnvelope (const void* data, size_t size, juce::String& sourceService,
                          juce::String& targetService, MessageStates& messages)
{
    sourceService.clear();
    targetService.clear();
    messages.clear();

    juce::MemoryInputStream stream (data, size, false);
    juce::String error;
    auto envelope = StateBinaryLimits::readBinary (stream, error, StateBinaryLimits::maxValuesPerMessage);

    // If the State ends after 90 of 100 bytes, the whole envelope is refused and the error reports
    // 10.
    if (envelope != nullptr && ! stream.isExhausted())
    {
        error = "Message envelope: " + juce::String ((juce::int64) stream.getNumBytesRemaining())
                + " bytes after the end of its State";
        envelope.reset();
    }

    if (envelope == nullptr)
    {
        getCurrentExecutionContext().error (error);
        return false;
    }

    const int numEntries = envelope->getNumVariables();
    messages.reserve ((size_t) numEntries);

    for (int i = 0; i < numEntries; ++i)
    {
        const auto& name = envelope->getVariableName (i);
        const auto& value = envelope->getVariableValue (i);
        // The type counts as well as the name: a null or non-string "sourceService" goes into
        // messages, so callers must expect null entries there.
        const bool isString = value != nullptr && value->getType() == State::Type::string;

        if (isString && name == "sourceService")
            sourceService = value->getString();
        else if (isString && name == "targetService")
            targetService = value->getString();
        else
            messages.push_back (value);
    }

    return true;
}

bool readMessageEnvelope (const juce::MemoryBlock& block, juce::String& sourceService,
                          juce::String& targetService, MessageStates& messages)
{
    return readMessageEnvelope (block.getData(), block.getSize(), sourceService, targetService, messages);
}

} // namespace zek
