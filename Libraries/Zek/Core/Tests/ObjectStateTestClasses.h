#pragma once

// Small reflected classes for the tests of the object exporter and importer: two leaf values that
// write and read themselves through the exporter and importer, compound objects with declared
// defaults, read-only and internal variables, and a holder of one owned object and two references.

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <functional>
#include <memory>

namespace zek::test::objectstate
{

/** A text leaf: exported as a string State, loaded from one. */
class SampleText : public Object
{
public:
    const juce::String& get() const noexcept    { return value; }

    void set (const juce::String& newValue)
    {
        if (newValue != value)
        {
            value = newValue;
            changed();
        }
    }

    bool copyTo (Object& target) const override
    {
        auto* other = dynamic_cast<SampleText*> (&target);

        if (other == nullptr)
            return false;

        other->set (value);
        return true;
    }

    bool equals (const Object& other) const override
    {
        auto* text = dynamic_cast<const SampleText*> (&other);
        return text != nullptr && text->value == value;
    }

    void exportTo (ObjectExporter& exporter) const override    { exporter.writeString (value); }

    bool load (ObjectImporter& importer) override
    {
        juce::String text;

        if (! importer.readString (text))
            return false;

        set (text);
        return true;
    }

private:
    juce::String value;
};

/** An integer leaf: exported as an integer State, loaded from one. onLoad, when set, runs at the start
    of every load (tests look at the flags of the owners from there). */
class SampleInteger : public Object
{
public:
    static inline std::function<void (SampleInteger&)> onLoad;

    juce::int64 get() const noexcept    { return value; }

    void set (juce::int64 newValue)
    {
        if (newValue != value)
        {
            value = newValue;
            changed();
        }
    }

    bool copyTo (Object& target) const override
    {
        auto* other = dynamic_cast<SampleInteger*> (&target);

        if (other == nullptr)
            return false;

        other->set (value);
        return true;
    }

    bool equals (const Object& other) const override
    {
        auto* integer = dynamic_cast<const SampleInteger*> (&other);
        return integer != nullptr && integer->value == value;
    }

    void exportTo (ObjectExporter& exporter) const override    { exporter.writeInteger (value); }

    bool load (ObjectImporter& importer) override
    {
        if (onLoad)
            onLoad (*this);

        juce::int64 number;

        if (! importer.readInteger (number))
            return false;

        set (number);
        return true;
    }

private:
    juce::int64 value = 0;
};

/** "SampleItem": name (SampleText), size (SampleInteger, declared default 3). */
class SampleItem : public Object
{
public:
    SampleText name;
    SampleInteger size;
};

/** "SampleSpecialItem", derived from "SampleItem": adds extra (SampleInteger). */
class SampleSpecialItem : public SampleItem
{
public:
    SampleInteger extra;
};

/** An object of a compiled type that no library registers: it has no class. */
class UnlistedObject : public Object
{
};

/** "SampleSettings": level (default 42), label (default "none"), secret ("internal"), serial
    (read-only) and item (a SampleItem whose declared default sets its size to 7). */
class SampleSettings : public Object
{
public:
    SampleInteger level;
    SampleText label;
    SampleInteger secret;
    SampleInteger serial;
    SampleItem item;
};

class SampleTextClass : public CppClassOf<SampleText, SampleTextClass>
{
public:
    SampleTextClass() : CppClassOf ({ "Object" }) {}
};

class SampleIntegerClass : public CppClassOf<SampleInteger, SampleIntegerClass>
{
public:
    SampleIntegerClass() : CppClassOf ({ "Object" }) {}
};

class SampleItemClass : public CppClassOf<SampleItem, SampleItemClass>
{
public:
    SampleItemClass() : CppClassOf ({ "Object", false, {},
                                      { ZEK_VARIABLE (SampleItem, name, "SampleText", false),
                                        ZEK_VARIABLE (SampleItem, size, "SampleInteger", false, { { "default", "3" } }) } }) {}
};

class SampleSpecialItemClass : public CppClassOf<SampleSpecialItem, SampleSpecialItemClass>
{
public:
    SampleSpecialItemClass() : CppClassOf ({ "SampleItem", false, {},
                                             { ZEK_VARIABLE (SampleSpecialItem, extra, "SampleInteger", false) } }) {}
};

/** An abstract class of items: nothing can be made of it. */
class SampleAbstractItemClass : public CppClassOf<SampleItem, SampleAbstractItemClass>
{
public:
    SampleAbstractItemClass() : CppClassOf ({ "SampleItem", true }) {}
};

class SampleSettingsClass : public CppClassOf<SampleSettings, SampleSettingsClass>
{
public:
    SampleSettingsClass() : CppClassOf ({ "Object", false, {},
                                          { ZEK_VARIABLE (SampleSettings, level, "SampleInteger", false, { { "default", "42" } }),
                                            ZEK_VARIABLE (SampleSettings, label, "SampleText", false, { { "default", "\"none\"" } }),
                                            ZEK_VARIABLE (SampleSettings, secret, "SampleInteger", false, { { "internal", "true" } }),
                                            ZEK_VARIABLE (SampleSettings, serial, "SampleInteger", true),
                                            ZEK_VARIABLE (SampleSettings, item, "SampleItem", false, { { "default", "{ size = 7 }" } }) } }) {}
};

//==============================================================================
/**
    "SampleHolder": a title variable, one owned object ("held", counted, declared class SampleItem
    unless heldClass says otherwise) and two references ("link" and "link2", not owned). The owned
    object joins the holder's space when the holder is attached.
*/
class SampleHolder : public Object
{
public:
    SampleText title;
    Object* held = nullptr;
    Object* link = nullptr;
    Object* link2 = nullptr;
    Class* heldClass = nullptr;

    ~SampleHolder() override    { setHeld (nullptr); }

    Class* getHeldClass() const
    {
        return heldClass != nullptr ? heldClass : static_cast<Class*> (SampleItemClass::getInstance());
    }

    void setHeld (Object* object)
    {
        if (object == held)
            return;

        if (object != nullptr)
        {
            object->addReference();
            object->setParent (this);

            if (isAttached())
                object->attach (getSpace(), nullptr, this);
        }

        auto* old = held;
        held = object;

        if (old != nullptr)
            old->releaseReference();
    }

    void exportTo (ObjectExporter& exporter) const override
    {
        Object::exportTo (exporter);
        exporter.writeOwnedObjectVariable ("held", held, getHeldClass());

        if (link != nullptr)
            exporter.writeWeakPointerVariable ("link", link->getUid());

        if (link2 != nullptr)
            exporter.writeWeakPointerVariable ("link2", link2->getUid());
    }

    bool loadVariable (ObjectImporter& importer, const juce::String& variableName) override
    {
        if (variableName == "held")
        {
            Object* object = nullptr;

            if (! importer.readObject (this, object, getHeldClass()))
                return false;

            setHeld (object);
            return true;
        }

        if (variableName == "link" || variableName == "link2")
        {
            Object* object = nullptr;

            if (! importer.readObject (this, object, nullptr))
                return false;

            (variableName == "link" ? link : link2) = object;
            return true;
        }

        return Object::loadVariable (importer, variableName);
    }

    void attachVariables() override
    {
        Object::attachVariables();

        if (held != nullptr)
            held->attach (getSpace(), nullptr, this);
    }

    void detachVariablesFromSpace() override
    {
        Object::detachVariablesFromSpace();

        if (held != nullptr)
            held->detachFromSpace();
    }
};

class SampleHolderClass : public CppClassOf<SampleHolder, SampleHolderClass>
{
public:
    SampleHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (SampleHolder, title, "SampleText", false) } }) {}
};

//==============================================================================
class ObjectStateTestLibrary : public Library
{
public:
    ObjectStateTestLibrary()
    {
        addClass<SampleTextClass> ("SampleText");
        addClass<SampleIntegerClass> ("SampleInteger");
        addClass<SampleItemClass> ("SampleItem");
        addClass<SampleSpecialItemClass> ("SampleSpecialItem");
        addClass<SampleAbstractItemClass> ("SampleAbstractItem");
        addClass<SampleSettingsClass> ("SampleSettings");
        addClass<SampleHolderClass> ("SampleHolder");
    }

    juce::String getLibraryName() const override    { return "ObjectStateTestClasses"; }
};

/** Starts the object model with the sample classes for its lifetime, and stops it afterwards. */
class ScopedObjectStateModel
{
public:
    ScopedObjectStateModel()
    {
        initializeObjectModel().addLibrary (std::make_unique<ObjectStateTestLibrary>());
    }

    ~ScopedObjectStateModel()
    {
        SampleInteger::onLoad = nullptr;

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ObjectStateTestClasses");
        }

        shutdownObjectModel();
    }
};

//==============================================================================
/** Destroys a created (counted) object that nothing holds. */
struct DestroyObject
{
    void operator() (Object* object) const
    {
        if (object != nullptr)
            object->destroy();
    }
};

template <class T>
using CreatedPtr = std::unique_ptr<T, DestroyObject>;

/** A new object of the named class (with its defaults), or null. */
template <class T>
CreatedPtr<T> createSample (const juce::String& className, Object* parent = nullptr)
{
    auto* cls = findClass (className);
    auto* object = cls != nullptr ? cls->createObject (parent) : nullptr;
    auto* typed = dynamic_cast<T*> (object);

    if (typed == nullptr && object != nullptr)
        object->destroy();

    return CreatedPtr<T> (typed);
}

/** The lines an execution context collected, without the empty ones. */
inline juce::StringArray linesOf (const ToStringExecutionContext& context)
{
    juce::StringArray lines;
    lines.addLines (context.getText());
    lines.removeEmptyStrings();
    return lines;
}

} // namespace zek::test::objectstate
