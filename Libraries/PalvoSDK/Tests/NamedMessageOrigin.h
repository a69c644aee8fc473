#pragma once

#include "Zek/Network/MessageOrigin.h"

namespace palvo::test
{

/** A message origin that only names itself, as a service a message came from. */
class NamedMessageOrigin : public zek::MessageOrigin
{
public:
    explicit NamedMessageOrigin (const juce::String& originName) : name (originName) {}
    zek::ObjectSpaceScope* getObjectSpaceScope (zek::Service&) override     { return nullptr; }
    juce::String getOriginName() const override                             { return name; }

private:
    const juce::String name;
};

} // namespace palvo::test
