#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/Tests/DescribedTestClass.h"

#include <gtest/gtest.h>

namespace
{

using namespace zek;

//==============================================================================
TEST (CoreFriendlyName, MakeFriendlyNameSplitsIdentifiersIntoWords)
{
    struct Case
    {
        const char* identifier;
        bool capitalise;
        const char* expected;
    };

    const Case cases[] = {
        { "sizeInPixels",   true,  "Size in Pixels" },
        { "inPlace",        true,  "in Place" },
        { "of",             true,  "Of" },
        { "in",             true,  "In" },
        { "numComponents",  true,  "Num Components" },
        { "vector3d",       true,  "Vector 3d" },
        { "HTTPServer",     true,  "HTTPServer" },
        { "GraphicsWindow", false, "graphics window" },
        { "GraphicsWindow", true,  "Graphics Window" },
        { "listOfLayers",   true,  "List of Layers" },
        { "endOfStream",    false, "end of stream" },
        { "OF",             true,  "OF" },          // one word: not lower-cased
        { "xOF",            true,  "X oF" },        // two words: only the first character changes
        { "a1b2",           true,  "A 1b 2" },      // a letter after a digit does not split
        { "ab12cd",         true,  "Ab 12cd" },
        { "layer2D",        true,  "Layer 2D" },
        { "under_score",    true,  "Under_score" },
        { "",               true,  "" },
        { "x",              true,  "X" },
    };

    for (auto& c : cases)
        EXPECT_EQ (makeFriendlyName (juce::CharPointer_UTF8 (c.identifier), c.capitalise),
                   juce::String (juce::CharPointer_UTF8 (c.expected)))
            << "identifier: " << c.identifier << ", capitalise: " << c.capitalise;
}

TEST (CoreFriendlyName, VariableDeclarationUsesItsAttributeElseItsName)
{
    const VariableDeclaration plain (nullptr, "sizeInPixels", false, {});
    EXPECT_EQ (plain.getFriendlyName(), "Size in Pixels");

    AttributesHost attributes;
    attributes.setAttribute ("friendlyName", makeState ("Width"));
    const VariableDeclaration named (nullptr, "sizeInPixels", false, attributes);
    EXPECT_EQ (named.getFriendlyName(), "Width");

    // An empty or non-text attribute does not count.
    attributes.setAttribute ("friendlyName", makeState (""));
    EXPECT_EQ (VariableDeclaration (nullptr, "inPlace", false, attributes).getFriendlyName(), "in Place");
    attributes.setAttribute ("friendlyName", makeState ((juce::int64) 3));
    EXPECT_EQ (VariableDeclaration (nullptr, "inPlace", false, attributes).getFriendlyName(), "in Place");
}

//==============================================================================
// Abstract meta-classes described by a table: name of the base, and class attributes as State texts.
// Ids from 100 on: the class tests use the ones below.
template <int id>
void addFnClass (Library& library, const juce::String& name, const juce::String& base,
                 test::DescribedTestClass<100>::Attributes attributes = {})
{
    test::addDescribedTestClass<100 + id> (library, name, base, std::move (attributes));
}

class FriendlyNameTestLibrary : public Library
{
public:
    FriendlyNameTestLibrary()
    {
        addFnClass<0>  (*this, "FnService", "Object");
        addFnClass<1>  (*this, "RenderingFnService", "FnService");
        addFnClass<2>  (*this, "FnContext", "Object");
        addFnClass<3>  (*this, "ToStringFnContext", "FnContext");

        addFnClass<4>  (*this, "FnNamed", "Object", { { "friendlyName", "\"Named Thing\"" } });
        addFnClass<5>  (*this, "ChildFnNamed", "FnNamed");
        addFnClass<6>  (*this, "FnNamedOther", "FnNamed", { { "friendlyName", "\"Other Thing\"" } });
        addFnClass<7>  (*this, "FnRenamedSame", "FnNamed", { { "friendlyName", "\"Named Thing\"" } });

        addFnClass<8>  (*this, "FnBar", "Object");
        addFnClass<9>  (*this, "FnMid", "FnBar", { { "nameForFriendlyNames", "\"FooFnBar\"" } });
        addFnClass<10> (*this, "FooFnBar", "FnMid");
        addFnClass<11> (*this, "QuxFnBar", "FnBar");

        addFnClass<12> (*this, "FnWidget", "Object", { { "keepNameInFriendlyNames", "true" } });
        addFnClass<13> (*this, "ButtonFnWidget", "FnWidget");
        addFnClass<14> (*this, "FnTool", "Object", { { "nameForFriendlyNames", "\"Tool\"" } });
        addFnClass<15> (*this, "BrushTool", "FnTool");
    }

    juce::String getLibraryName() const override    { return "FriendlyNameTests"; }
};

class CoreFriendlyNameClasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        top = &initializeObjectModel();
        top->addLibrary (std::make_unique<FriendlyNameTestLibrary>());
    }

    void TearDown() override
    {
        top->resetDefaultObjects();
        top->removeLibrary ("FriendlyNameTests");
        shutdownObjectModel();
    }

    static Class& get (const juce::String& name)
    {
        auto* cls = findClass (name);

        if (cls == nullptr)
            throw std::runtime_error (("no class " + name).toStdString());

        return *cls;
    }

    TopLevelLibrary* top = nullptr;
};

TEST_F (CoreFriendlyNameClasses, NamesDropTheSuffixOfTheirBase)
{
    EXPECT_EQ (get ("RenderingFnService").getName(), "Rendering");
    EXPECT_EQ (get ("ToStringFnContext").getName(), "To String");
    EXPECT_EQ (get ("FnService").getName(), "Fn Service");

    // Not the direct base's suffix: the walk goes on up the chain.
    EXPECT_EQ (get ("QuxFnBar").getName(), "Qux");
}

TEST_F (CoreFriendlyNameClasses, OnlyAFriendlyNameOfItsOwnCounts)
{
    EXPECT_EQ (get ("FnNamed").getName(), "Named Thing");
    EXPECT_EQ (get ("FnNamedOther").getName(), "Other Thing");

    // Inherited, or declared again with the base's text: computed from the class's own name.
    EXPECT_EQ (get ("ChildFnNamed").getStringAttribute ("friendlyName", {}), "Named Thing");
    EXPECT_EQ (get ("ChildFnNamed").getName(), "Child");
    EXPECT_EQ (get ("FnRenamedSame").getName(), "Fn Renamed Same");
}

TEST_F (CoreFriendlyNameClasses, NameForFriendlyNamesAndKeepName)
{
    // The base's suffix is the whole name: the walk stops there and keeps it, and does not go on to
    // FnBar, whose identifier would otherwise have been cut off.
    EXPECT_EQ (get ("FooFnBar").getName(), "Foo Fn Bar");

    // A base that keeps its name in friendly names is passed over.
    EXPECT_EQ (get ("ButtonFnWidget").getName(), "Button Fn Widget");

    // The suffix comes from "nameForFriendlyNames" rather than from the base's identifier...
    EXPECT_EQ (get ("BrushTool").getName(), "Brush");
}

TEST_F (CoreFriendlyNameClasses, NameIsCachedUntilAFriendlyNameIsDeclared)
{
    auto& cls = get ("RenderingFnService");
    EXPECT_EQ (cls.getName(), "Rendering");

    // A non-text "friendlyName" does not clear the cache.
    cls.declareAttribute ("friendlyName", makeState ((juce::int64) 3));
    EXPECT_EQ (cls.getName(), "Rendering");

    ToStringExecutionContext context;
    cls.declareAttribute (context, "friendlyName", "\"Renderer\"");
    EXPECT_EQ (cls.getName(), "Renderer");
    EXPECT_TRUE (context.getText().isEmpty());
}

} // namespace
