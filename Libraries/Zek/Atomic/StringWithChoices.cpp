/*
 * Keeps a text together with an ordered list of choices, and carries the pair through copying,
 * comparison, export, loading and conversion. Copying and loading store both halves silently
 * through the setters and then signal changed() once, so that no listener sees a new text beside
 * an old list. The position of the text in the list is not stored but searched for when needed,
 * and the conversion to a Percentage rests on it.
 */
#include "Zek/Atomic/StringWithChoices.h"

#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    Percentage* asPercentage (Object& target)
    {
        return objectCast<Percentage, PercentageClass> (&target);
    }
}

// The text is left as it is even when the new list does not contain it; getValueIndex() then gives
// -1.
void StringWithChoices::setChoices (const juce::StringArray& newChoices, Notify notify)
{
    if (choices == newChoices)
        return;

    choices = newChoices;

    if (notify == Notify::yes)
        changed();
}

int StringWithChoices::indexOfChoice (const juce::String& text) const
{
    // Exact comparison, as the text itself is compared.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i] == text)
            return i;

    return -1;
}

void StringWithChoices::getChoices (juce::StringArray& result) const
{
    result = choices;
}

//==============================================================================
bool StringWithChoices::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<StringWithChoices*> (&target);

    // A plain text takes the text alone.
    if (other == nullptr)
        return StringObject::copyTo (target);

    // Comes before the comparison because equals() ignores the class: it must happen even when
    // text and choices already match.
    copyClassToSameType (*this, target);

    if (! equals (*other))
    {
        other->setValue (getValue(), Notify::no);
        other->setChoices (choices, Notify::no);
        other->changed();
    }

    return true;
}

bool StringWithChoices::equals (const Object& other) const
{
    if (auto* withChoices = dynamic_cast<const StringWithChoices*> (&other))
        return withChoices->getValue() == getValue() && withChoices->choices == choices;

    // A plain text has no choices.
    return choices.isEmpty() && StringObject::equals (other);
}

void StringWithChoices::exportTo (ObjectExporter& exporter) const
{
    // An object with uid 0, exported without the read-only flag, writes its bare text. An empty
    // list also takes that form, and load() then keeps the choices the reader already has.
    const bool carriesChoices = ! choices.isEmpty()
                             && (exporter.hasFlag (ObjectExporter::exportReadOnlyVariables)
                                 || (getUid() != 0 && ! exporter.hasFlag (ObjectExporter::omitUids)));

    if (! carriesChoices)
    {
        exporter.writeString (getValue());
        return;
    }

    exporter.reserveVariables (2);
    exporter.writeStringVariable ("value", getValue());

    // Has to stay open during the loop, so that the entries land inside "choices" and not beside
    // "value".
    const ObjectExporter::VariableScope scope (exporter, "choices");
    exporter.reserveVariables (choices.size());

    // The entries are unnamed: load() reads them back by position, which keeps their order.
    for (auto& choice : choices)
        exporter.writeStringVariable (juce::String(), choice);
}

bool StringWithChoices::load (ObjectImporter& importer)
{
    // Starting from the current pair lets anything the State does not mention keep its content.
    auto newText = getValue();
    auto newChoices = choices;
    bool ok = true;

    if (importer.getStateType() == State::Type::variables)
    {
        for (int i = 0; i < importer.getNumVariables(); ++i)
        {
            // Read before the scope opens: i counts in the outer list, while inside the scope the
            // importer stands on the entry itself.
            const auto name = importer.getVariableName (i);
            const ObjectImporter::VariableScope entry (importer, i);

            if (name == "value")
            {
                juce::String text;

                if (importer.readString (text))
                    newText = text;
                else
                    ok = false;
            }
            else if (name == "choices")
            {
                // Cleared before the type check, so a void entry and one of a wrong type both
                // leave an empty list, but only the second makes the load fail.
                newChoices.clear();

                // A void list is an empty one; anything else but a list is reported.
                if (importer.getStateType() != State::Type::voidType && ! importer.checkType (State::Type::variables))
                {
                    ok = false;
                    continue;
                }

                for (int j = 0; j < importer.getNumVariables(); ++j)
                {
                    const ObjectImporter::VariableScope choiceEntry (importer, j);
                    juce::String choice;

                    if (! importer.readString (choice))
                    {
                        // An unreadable choice stays in the list as an empty text, so that the
                        // choices after it keep their index.
                        ok = false;
                        choice.clear();
                    }

                    newChoices.add (choice);
                }
            }
            else
            {
                importer.sendUnknownVariableWarning ("StringWithChoices", name);
            }
        }
    }
    else
    {
        juce::String text;
        ok = importer.readString (text);

        if (ok)
            newText = text;
    }

    // Applied even when ok is false: a good "value" beside a bad "choices" still changes the text.
    if (newText != getValue() || newChoices != choices)
    {
        setValue (newText, Notify::no);
        setChoices (newChoices, Notify::no);
        changed();
    }

    return ok;
}

bool StringWithChoices::isConvertibleTo (Object& target)
{
    if (asPercentage (target) != nullptr || dynamic_cast<StringObject*> (&target) != nullptr)
        return true;

    return Object::isConvertibleTo (target);
}

bool StringWithChoices::assignTo (Object& target) const
{
    if (auto* percentage = asPercentage (target))
    {
        // The middle of the choice's slot: with four choices, the third gives 0.625.
        const auto index = getValueIndex();
        // Adding 0.5 also makes the division a floating-point one. A text that is not a choice has
        // index -1 and gives 0, which keeps an empty list away from the division.
        const auto position = index >= 0 ? (index + 0.5) / choices.size() : 0.0;
        percentage->setValue (juce::jlimit (0.0, 1.0, position), Notify::yes);
        return true;
    }

    if (auto* text = dynamic_cast<StringObject*> (&target))
    {
        auto& self = const_cast<StringWithChoices&> (*this);

        // A target of the same class is left to the generic rule below.
        if (text->getClass() != self.getClass())
        {
            text->setValue (getValue(), Notify::yes);
            return true;
        }
    }

    return Object::assignTo (target);
}

//==============================================================================
StringWithChoicesClass::StringWithChoicesClass()
    : CppClassOf ({ "ConfigurableString", false, { { "friendlyName", "\"Multiple-choices option\"" } } })
{
}

} // namespace zek
