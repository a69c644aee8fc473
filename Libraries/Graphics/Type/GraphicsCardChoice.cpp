/*
 * Resolves a card name to an entry in the host's card report. Each query starts from findHost,
 * which climbs the parent chain, and then reads the host's live report or configuration. No result
 * is cached, so an answer can change when the choice is moved in the tree or the report is
 * updated.
 */
#include "Graphics/Type/GraphicsCardChoice.h"

#include "Graphics/Type/GraphicsCardPropertiesHost.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"

namespace graphics
{

GraphicsCardChoice::GraphicsCardChoice() : GraphicsCardChoice (juce::String()) {}

GraphicsCardChoice::GraphicsCardChoice (const juce::String& cardName) : ConfigurableString (cardName)
{
    // The text bases take no class; before the type library is loaded the class is found later by
    // the type name, which is the registered one.
    if (auto* cls = GraphicsCardChoiceClass::getInstance())
        setClass (cls);
}

GraphicsCardPropertiesHost* GraphicsCardChoice::findHost() const
{
    // Starts at the parent and stops at the first match, so an inner host hides an outer one. The
    // host interface is not an Object, hence the dynamic_cast across to it.
    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* host = dynamic_cast<GraphicsCardPropertiesHost*> (owner))
            return host;

    return nullptr;
}

void GraphicsCardChoice::getChoices (juce::StringArray& choices) const
{
    // Cleared before the host is looked up, so that old entries do not survive when there is none.
    choices.clear();

    if (auto* host = findHost())
    {
        auto& cards = host->getGraphicsContextProperties().graphicsCards;

        for (int i = 0; i < cards.getNumElements(); ++i)
            if (auto* card = cards.getTypedElement (i))
                choices.add (card->name.get());
    }
}

GraphicsCardProperties* GraphicsCardChoice::findGraphicsCard (const juce::String& cardName) const
{
    if (cardName.isEmpty())
        return nullptr;

    auto* host = findHost();

    if (host == nullptr)
        return nullptr;

    auto& cards = host->getGraphicsContextProperties().graphicsCards;

    // With cards named A, B, B, the text "B" yields the entry at index 1; the last one is not
    // reached by name.
    for (int i = 0; i < cards.getNumElements(); ++i)
        if (auto* card = cards.getTypedElement (i); card != nullptr && card->name.get() == cardName)
            return card;

    return nullptr;
}

GraphicsCardProperties* GraphicsCardChoice::getGraphicsCard() const
{
    return findGraphicsCard (get());
}

int GraphicsCardChoice::getGraphicsCardOSIndex() const
{
    auto* card = getGraphicsCard();
    // A card's osIndex starts at 0, so -1 keeps "no card" distinct from index 0.
    return card != nullptr ? card->identifiers.osIndex.getValue() : -1;
}

bool GraphicsCardChoice::hasActivatedOutput() const
{
    auto* card = getGraphicsCard();
    return card != nullptr && card->hasActivatedOutput();
}

bool GraphicsCardChoice::isOSEnvironmentEnforced() const
{
    auto* host = findHost();
    return host != nullptr && host->getGraphicsContextConfiguration().enforceOSEnvironment.getValue();
}

// The inner quotes are part of the textWhenEmpty value, unlike the bare false of editableText.
GraphicsCardChoiceClass::GraphicsCardChoiceClass()
    : CppClassOf ({ "ConfigurableString", false, { { "editableText", "false" }, { "textWhenEmpty", "\"OS default\"" } } })
{
}

} // namespace graphics
