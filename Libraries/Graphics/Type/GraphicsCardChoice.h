#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace graphics
{

class GraphicsCardProperties;
class GraphicsCardPropertiesHost;

//==============================================================================
/**
    The graphics card a window is placed on, by name: an empty text means "let the system choose"
    (shown "OS default"). The choices are the cards of the graphics context report of the nearest
    owner that is a GraphicsCardPropertiesHost; outside such an owner there is no card to choose and
    every look-up answers none. Holds nothing but its text. Used on the thread that owns its tree.
*/
class GraphicsCardChoice : public zek::ConfigurableString
{
public:
    /** The empty text: the system's default card. */
    GraphicsCardChoice();
    explicit GraphicsCardChoice (const juce::String& cardName);

    /** Replaces choices with the name of every card the host's report lists, in its order; empty
        without a host. */
    void getChoices (juce::StringArray& choices) const override;

    /** The first listed card named exactly cardName; null for an empty name, without a host, or when
        no card has that name. */
    GraphicsCardProperties* findGraphicsCard (const juce::String& cardName) const;
    /** findGraphicsCard of this choice's text. */
    GraphicsCardProperties* getGraphicsCard() const;
    /** The system's index of the chosen card (its identifiers' osIndex); -1 when the text is empty,
        there is no host or no card has that name. */
    int getGraphicsCardOSIndex() const;
    /** True when the chosen card exists and at least one of its outputs is activated. */
    bool hasActivatedOutput() const;
    /** The host configuration's enforceOSEnvironment; false without a host. */
    bool isOSEnvironmentEnforced() const;

    /** The nearest owner (parent first) that is a host, or null. */
    GraphicsCardPropertiesHost* findHost() const;
};

/** The meta-class "GraphicsCardChoice" (base "ConfigurableString"; editableText false, textWhenEmpty
    "OS default"). */
class GraphicsCardChoiceClass : public zek::CppClassOf<GraphicsCardChoice, GraphicsCardChoiceClass>
{
public:
    GraphicsCardChoiceClass();
};

} // namespace graphics
