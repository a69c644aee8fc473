#pragma once

#include "Zek/Network/FramePayload.h"
#include "Zek/Network/Message.h"

namespace zek
{

//==============================================================================
/**
    The message envelope: the States of one or more messages with the names of the sending and the
    receiving service, as one binary State, the payload of one network frame. Its tree is a variables
    State with, in order, "sourceService" (string), "targetService" (string), "message" (the first
    message), then "m1", "m2", ... (the second, third, ... message).
*/

/** Builds the envelope (sharing the message States) and appends its binary form to block, keeping
    what block already holds. False when the States cannot be written in the binary syntax (block
    then keeps its former size). Any thread. */
bool writeMessageEnvelope (const MessageStates& messages, const juce::String& sourceService,
                           const juce::String& targetService, juce::MemoryBlock& block);

/** The same as a frame payload (replacing what payload held): large shared buffer values of the
    messages (see MemoryBuffer::shareBytes) become pieces of it without being copied, and the bytes
    are those the block form writes. False, with payload unchanged, when the States cannot be
    written. */
bool writeMessageEnvelope (const MessageStates& messages, const juce::String& sourceService,
                           const juce::String& targetService, FramePayload& payload);

/** Reads an envelope from network input: one binary State that must fill the bytes exactly. Every
    entry but a string "sourceService" or "targetService" is taken as a message, in order. On failure
    one error goes to the current execution context, the outputs are left empty and false is
    returned. The reader trusts no count and no depth from the bytes. Any thread. */
bool readMessageEnvelope (const void* data, size_t size, juce::String& sourceService,
                          juce::String& targetService, MessageStates& messages);

/** The same for a whole memory block. */
bool readMessageEnvelope (const juce::MemoryBlock& block, juce::String& sourceService,
                          juce::String& targetService, MessageStates& messages);

} // namespace zek
