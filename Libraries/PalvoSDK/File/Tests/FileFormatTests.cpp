/*
 * Exercises the choice of a file format by extension, the conversion of a data file into an object
 * and the messages left behind by success, warning and failure. The fixture registers a library of
 * small formats for each test, and their behaviour is steered by the text written into temporary
 * files. A typical test makes such a file, finds a format through findFileFormat or by its class,
 * runs convert, and then compares the target, the file's openingStatus and what reached the
 * execution context. The library has to be registered before a lookup can find its formats, and it
 * is removed again when the test ends.
 */
#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/PixelFileFormat.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/CoreMetaClasses.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

namespace palvo::fileformattest
{

//==============================================================================
// Formats of the test's own. The image format reads a text: "ok" or "ok:<name>" gives a 3 x 2 image
// (named so), "fail" fails silently and "fail:<reason>" with a reason.

class FileFormatTestImageFormat : public PixelFileFormat
{
public:
    // Accepts whatever it is offered, so in these tests the extension and the target class alone
    // decide whether this format is chosen.
    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<graphics::Color2dBuffer> loadPixels (juce::InputStream& stream, juce::String& error) override
    {
        const auto text = stream.readEntireStreamAsString();

        if (text.startsWith ("fail"))
        {
            // Without the colon the mark is not found and the result is empty, so "fail" gives no
            // reason while "fail:bad header" gives "bad header".
            error = text.fromFirstOccurrenceOf ("fail:", false, false);
            return nullptr;
        }

        auto buffer = graphics::createJuceImageColor2dBuffer (juce::Image (juce::Image::ARGB, 3, 2, true));
        // The same rule holds here: "ok" leaves the name empty and "ok:layer 1" gives "layer 1".
        // The file name that the tests see in front of it is added outside this method.
        buffer->name.setValue (text.fromFirstOccurrenceOf ("ok:", false, false));
        return buffer;
    }
};

class FileFormatTestImageFormatClass : public zek::CppClassOf<FileFormatTestImageFormat, FileFormatTestImageFormatClass>
{
public:
    // Extensions are separated by semicolons inside a quoted string. "PNG" is in capitals while
    // lookups use the lower-case extension of the file, so neither a.png nor a.PNG finds this
    // format.
    FileFormatTestImageFormatClass()
        : CppClassOf ({ "PixelFileFormat", false, { { "fileExtensions", "\"tst;PNG\"" },
                                                     { "experimentalFileExtensions", "\"xtst\"" } } }) {}
};

/** Keeps the default canLoad: only a caller that knows it uses it. */
class FileFormatTestSilentFormat : public FileFormat
{
public:
    std::unique_ptr<zek::Object> load (FileFormatInput&) override  { return std::make_unique<zek::NameableObject> ("silent"); }
};

class FileFormatTestSilentFormatClass : public zek::CppClassOf<FileFormatTestSilentFormat, FileFormatTestSilentFormatClass>
{
public:
    // Shares "tst" with the image format. A lookup for a .tst file therefore has two candidates
    // and must pass over this one, whose canLoad keeps the default false.
    FileFormatTestSilentFormatClass()
        : CppClassOf ({ "FileFormat(NameableObject)", false, { { "fileExtensions", "\"silent;tst\"" } } }) {}
};

/** Reads a text: "warn" gives an object and a warning, "err" an error and nothing, anything else nothing. */
class FileFormatTestNoteFormat : public FileFormat
{
public:
    bool canLoad (FileFormatInput&) override        { return true; }

    // Messages go to the input's context and not into the return value, so a warning can accompany
    // an object. A stream that could not be opened is read as empty text and ends in the silent
    // null at the bottom.
    std::unique_ptr<zek::Object> load (FileFormatInput& input) override
    {
        auto* stream = input.getStream();
        const auto text = stream != nullptr ? stream->readEntireStreamAsString() : juce::String();

        if (text == "warn")
        {
            input.getContext().warning ("half read");
            return std::make_unique<zek::NameableObject> ("note");
        }

        if (text == "err")
            input.getContext().error ("broken header");

        return nullptr;
    }
};

class FileFormatTestNoteFormatClass : public zek::CppClassOf<FileFormatTestNoteFormat, FileFormatTestNoteFormatClass>
{
public:
    FileFormatTestNoteFormatClass()
        : CppClassOf ({ "FileFormat(NameableObject)", false, { { "fileExtensions", "\"note\"" } } }) {}
};

/** A format deriving from the plain class: no content class of its own. */
class FileFormatTestPlainFormat : public FileFormat
{
public:
    std::unique_ptr<zek::Object> load (FileFormatInput&) override  { return nullptr; }
};

class FileFormatTestPlainFormatClass : public zek::CppClassOf<FileFormatTestPlainFormat, FileFormatTestPlainFormatClass>
{
public:
    FileFormatTestPlainFormatClass() : CppClassOf ({ "FileFormat", false }) {}
};

class FileFormatTestLibrary : public zek::Library
{
public:
    FileFormatTestLibrary()
    {
        // The silent format goes in ahead of the image format, so that the first match for "tst"
        // is one that refuses the file. The names given here are the ones findClass looks up and
        // getFormatName returns.
        addClass<FileFormatTestSilentFormatClass> ("FileFormatTestSilentFormat");
        addClass<FileFormatTestImageFormatClass> ("FileFormatTestImageFormat");
        addClass<FileFormatTestNoteFormatClass> ("FileFormatTestNoteFormat");
        addClass<FileFormatTestPlainFormatClass> ("FileFormatTestPlainFormat");
    }

    // The fixture's destructor passes this same name to removeLibrary, so the two have to agree.
    juce::String getLibraryName() const override    { return "FileFormatTests"; }
};

//==============================================================================
/** The SDK's object model with the test formats, a temporary folder, and a service current on the
    test's thread whose context reports into `lines`. */
class FileFormatTest : public test::SdkObjectModelTest
{
protected:
    FileFormatTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FileFormatTestLibrary>());
        folder.createDirectory();
        // The view writes into lines, which is declared before service and so is destroyed after
        // it.
        service.getExecutionContext().addView (std::make_unique<filetest::ReportedLines> (lines));
    }

    ~FileFormatTest() override
    {
        // Each test has its own fixture, whose constructor adds the library again; without the
        // removal the next test would add it a second time. The members are still alive while this
        // body runs.
        zek::TopLevelLibrary::getInstance()->removeLibrary ("FileFormatTests");
        folder.deleteRecursively();
    }

    /** A data file for name inside the folder, written with text unless text is null. */
    std::unique_ptr<DataFile> makeFile (const juce::String& name, const char* text = "ok")
    {
        const auto path = folder.getChildFile (name);

        if (text != nullptr)
        {
            // A name may contain a folder, as in "dir.tst/plain", and the text can only be written
            // once that folder exists.
            path.getParentDirectory().createDirectory();
            path.replaceWithText (text);
        }

        return std::make_unique<DataFile> (path);
    }

    /** The format of the test library registered under name, from the converter list. */
    static FileFormat* formatOfClass (const juce::String& name)
    {
        // Asks for the list without bringing it into being. The result is null when there is no
        // list or when the converter found is not a FileFormat, which is why most callers assert
        // on it first.
        auto* converters = zek::ObjectConverters::getInstanceWithoutCreating();
        return converters != nullptr ? dynamic_cast<FileFormat*> (converters->findConverterOfClass (zek::findClass (name))) : nullptr;
    }

    // A conversion fills an owned pointer, so formats are looked up by the class of that pointer
    // and not by the class of the object. For "Color2dBuffer" it stands for what target.getClass()
    // gives in the conversion tests.
    static zek::Class* ownedPointerOf (const juce::String& name)
    {
        return zek::getOwnedPointerClass (zek::findClass (name));
    }

    juce::StringArray lines;
    zek::Service service { "fileformats" };
    // Refers to service and so must be declared after it: it is built once the service exists and
    // is gone before the service is destroyed.
    zek::Service::ScopedCurrent current { &service };
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("FileFormatTests", {}) };
};

//==============================================================================
TEST_F (FileFormatTest, ExtensionsChooseTheFirstFormatThatTakesTheFile)
{
    struct Case
    {
        const char* name;
        const char* target;
        const char* expectedFormat;     // empty: none
        // The expected answer of supportsExtension when only the experimental list is asked: true
        // for "xtst", false for "tst".
        bool experimental;
    };

    // An "Object" target fits what any of these formats makes, so there the extension and canLoad
    // decide. For "a.TST" the extension becomes "tst", the silent format refuses and the image
    // format is taken. In "dir.tst/plain" the dot belongs to the folder, so the file has no
    // extension.
    const Case cases[] =
    {
        { "a.tst",          "Object",           "FileFormatTestImageFormat", false },   // the silent format lists "tst" first
        { "a.TST",          "Object",           "FileFormatTestImageFormat", false },
        { "a.xtst",         "Color2dBuffer",    "FileFormatTestImageFormat", true },
        { "a.png",          "Object",           "", false },                            // listed as "PNG": never matches
        { "a.PNG",          "Object",           "", false },
        { "a.silent",       "Object",           "", false },                            // canLoad keeps false
        { "noextension",    "Object",           "", false },
        { "dir.tst/plain",  "Object",           "", false },
        { "a.note",         "NameableObject",   "FileFormatTestNoteFormat", false },
        { "a.note",         "Color2dBuffer",    "", false },                            // the target does not fit
        { "a.tst",          "File",             "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " as " + c.target);
        auto file = makeFile (c.name);
        auto* format = findFileFormat (*file, ownedPointerOf (c.target));

        if (juce::String (c.expectedFormat).isEmpty())
        {
            EXPECT_EQ (format, nullptr);
            continue;
        }

        ASSERT_NE (format, nullptr);
        EXPECT_EQ (format->getFormatName(), c.expectedFormat);
        const auto extension = FileFormat::getLowerCaseExtension (c.name);
        EXPECT_EQ (format->supportsExtension (extension, true), c.experimental);
        // With false the experimental extensions count as well, so this holds for "xtst" just as
        // for "tst".
        EXPECT_TRUE (format->supportsExtension (extension, false));
    }

    // A .tst file would have a format, but without a target class there is nothing to match it
    // against.
    EXPECT_EQ (findFileFormat (*makeFile ("b.tst"), nullptr), nullptr);
}

TEST_F (FileFormatTest, ExtensionTokensAreComparedExactly)
{
    auto* image = formatOfClass ("FileFormatTestImageFormat");
    ASSERT_NE (image, nullptr);

    EXPECT_TRUE (image->supportsExtension ("tst", false));
    EXPECT_TRUE (image->supportsExtension ("PNG", false));
    // supportsExtension does not change case itself; callers pass the extension in lower case. It
    // also wants a whole entry, so the beginning "ts" and the complete list "tst;PNG" are both
    // refused below.
    EXPECT_FALSE (image->supportsExtension ("png", false));
    EXPECT_FALSE (image->supportsExtension ("ts", false));
    EXPECT_FALSE (image->supportsExtension ("", false));
    EXPECT_FALSE (formatOfClass ("FileFormatTestNoteFormat")->supportsExtension ("", false));     // no list at all
    EXPECT_FALSE (image->supportsExtension ("tst;PNG", false));
    EXPECT_FALSE (image->supportsExtension ("tst", true));
    EXPECT_TRUE (image->supportsExtension ("xtst", true));

    // The silent format is still there for code that asks for it by its class.
    auto* silent = formatOfClass ("FileFormatTestSilentFormat");
    ASSERT_NE (silent, nullptr);
    EXPECT_TRUE (silent->supportsExtension ("silent", false));
    EXPECT_FALSE (silent->canConvert (*makeFile ("c.silent")));

    // The extension is what follows the last dot after the last separator, and both slash and
    // backslash separate. So "c:\\x.dir\\file" has none, "file." has an empty one, and the leading
    // dot of "/x/.hidden" counts like any other.
    const std::pair<const char*, const char*> extensions[] =
    {
        { "a.b.C",              "c" },
        { "/x/y.Folder/file",   "" },
        { "c:\\x.dir\\file",    "" },
        { "c:\\x\\file.JpG",    "jpg" },
        { "file.",              "" },
        { "/x/.hidden",         "hidden" },
        { "",                   "" },
    };

    for (const auto& [path, expected] : extensions)
        EXPECT_EQ (FileFormat::getLowerCaseExtension (path), expected) << path;
}

TEST_F (FileFormatTest, ConvertingAFileRunsItsFormatAndSetsTheOpeningStatus)
{
    struct Case
    {
        const char* text;
        const char* expectedName;       // null: the conversion fails
        const char* expectedError;
    };

    const Case cases[] =
    {
        { "ok",                 "a.tst",        "" },
        { "ok:layer 1",         "a.tst layer 1", "" },
        { "fail",               nullptr,        "Could not load pixels from a.tst" },
        { "fail:bad header",    nullptr,        "Could not load pixels from a.tst : bad header" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        lines.clear();
        auto file = makeFile ("a.tst", c.text);
        // Made anew for each case, so that a null target after a failure shows that nothing was
        // stored. Its class is known while it is still empty, and the lookup below relies on that.
        zek::OwnedPointer<graphics::Color2dBuffer> target;
        juce::String reported;
        zek::ToStringExecutionContext context (reported);

        auto* format = findFileFormat (*file, target.getClass());
        ASSERT_NE (format, nullptr);
        const auto converted = format->convert (context, *file, target);

        if (c.expectedName != nullptr)
        {
            EXPECT_TRUE (converted);
            ASSERT_NE (target.get(), nullptr);
            // The object is named after the file, followed by a space and the loaded name if there
            // is one: "a.tst" for "ok", "a.tst layer 1" for "ok:layer 1".
            EXPECT_EQ (target->name.getValue(), c.expectedName);
            EXPECT_EQ (target->getWidth(), 3);
            EXPECT_TRUE (file->openingStatus.isSuccess());
            EXPECT_EQ (file->openingStatus.getMessage(), "");
            EXPECT_EQ (reported, "");
        }
        else
        {
            EXPECT_FALSE (converted);
            EXPECT_EQ (target.get(), nullptr);
            EXPECT_TRUE (file->openingStatus.isError());
            EXPECT_EQ (file->openingStatus.getMessage(), juce::String ("Error: ") + c.expectedError + "\n");
            // The status text already holds "Error: " and a line end. It is reported to the
            // caller's context as an error in its turn, which adds both once more.
            EXPECT_EQ (reported, "Error: Error: " + juce::String (c.expectedError) + "\n\n");
        }
    }

    // A file that went away between the choice and the load.
    auto gone = makeFile ("gone.tst");
    auto* format = findFileFormat (*gone, ownedPointerOf ("Color2dBuffer"));
    ASSERT_NE (format, nullptr);
    // Only the file on disk goes; the DataFile and the format chosen for it remain, so convert is
    // the one that meets the failure.
    gone->nativeFile.getFile().deleteFile();
    zek::OwnedPointer<graphics::Color2dBuffer> target;
    EXPECT_FALSE (format->convert (zek::getCurrentExecutionContext(), *gone, target));
    EXPECT_EQ (gone->openingStatus.getMessage(), "Error: Could not open file gone.tst\n");
    EXPECT_EQ (lines, juce::StringArray ("error Error: Could not open file gone.tst\n"));
}

TEST_F (FileFormatTest, WarningsOfALoadThatSucceedsLandInTheOpeningStatus)
{
    auto* format = formatOfClass ("FileFormatTestNoteFormat");
    ASSERT_NE (format, nullptr);
    zek::OwnedPointer<zek::NameableObject> target;

    auto warned = makeFile ("w.note", "warn");
    EXPECT_TRUE (format->convert (zek::getCurrentExecutionContext(), *warned, target));
    ASSERT_NE (target.get(), nullptr);
    EXPECT_EQ (target->toString(), "note");
    // A warning leaves the conversion successful: convert returns true and the target is filled,
    // and only the status tells that something was off.
    EXPECT_TRUE (warned->openingStatus.isWarning());
    EXPECT_EQ (warned->openingStatus.getMessage(), "Warning: half read\n");
    EXPECT_EQ (lines, juce::StringArray ("warning Warning: half read\n"));

    // Nothing and no word: the format is named.
    lines.clear();
    auto mute = makeFile ("m.note", "nothing");
    EXPECT_FALSE (format->convert (zek::getCurrentExecutionContext(), *mute, target));
    // The load reported nothing, so convert supplies this text itself, with the format's class
    // name split into words. It did not pass through a context as a message, hence no "Error: " in
    // front and no line end.
    const juce::String expected ("Could not open m.note with File Format Test Note Format");
    EXPECT_EQ (mute->openingStatus.getMessage(), expected);
    EXPECT_EQ (lines, juce::StringArray ("error " + expected));

    // The format's own words stand.
    lines.clear();
    auto broken = makeFile ("b.note", "err");
    EXPECT_FALSE (format->convert (zek::getCurrentExecutionContext(), *broken, target));
    // An error reported by the format is kept as it is, and the general "Could not open" text is
    // not put in its place.
    EXPECT_EQ (broken->openingStatus.getMessage(), "Error: broken header\n");
}

TEST_F (FileFormatTest, ObjectConversionReachesTheFormatThroughTheConverterList)
{
    // No format is looked up here: convertTo has to find the image format by itself, and the name
    // shows that the same loading path was taken.
    auto file = makeFile ("c.tst", "ok:via convertTo");
    zek::OwnedPointer<graphics::Color2dBuffer> target;

    EXPECT_TRUE (file->isConvertibleTo (target));
    ASSERT_TRUE (file->convertTo (target));
    ASSERT_NE (target.get(), nullptr);
    EXPECT_EQ (target->name.getValue(), "c.tst via convertTo");

    // The file exists and holds "ok", but no format of the test library lists its extension.
    auto other = makeFile ("c.unknown");
    EXPECT_FALSE (other->isConvertibleTo (target));
}

TEST_F (FileFormatTest, TheGeneratorMakesAbstractConvertersCarryingTheContentClass)
{
    // The class is asked for by a name with the content class in parentheses. The attributes
    // checked below follow from that argument: the content itself, File as the source and the
    // owned pointer to the content as the target.
    auto* generated = zek::findClass ("FileFormat(Color2dBuffer)");
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (dynamic_cast<FileFormatClassGenerator::FileFormatClass*> (generated), nullptr);
    EXPECT_TRUE (generated->isAbstract());
    EXPECT_EQ (generated->createObject(), nullptr);
    EXPECT_EQ (generated->getClassAttribute ("fileContent", nullptr), zek::findClass ("Color2dBuffer"));
    EXPECT_EQ (generated->getClassAttribute ("source", nullptr), zek::findClass ("File"));
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), ownedPointerOf ("Color2dBuffer"));
    EXPECT_TRUE (generated->inheritsFrom (zek::findClass ("ObjectConverter")));

    auto* pixel = zek::findClass ("PixelFileFormat");
    ASSERT_NE (pixel, nullptr);
    EXPECT_TRUE (pixel->isAbstract());
    // This is how the image format gets its content class: it derives from PixelFileFormat, which
    // derives from the generated class.
    EXPECT_TRUE (pixel->inheritsFrom (generated));

    auto* plain = zek::findClass ("FileFormat");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isAbstract());
    EXPECT_EQ (plain->getClassAttribute ("target", nullptr), zek::findClass ("ObjectOwnedPointer"));

    // The argument has to name a class; "3" does not, and the lookup gives null.
    EXPECT_EQ (zek::findClass ("FileFormat(3)"), nullptr);

    // The text form names what the format makes; a format without a content class makes objects.
    EXPECT_EQ (formatOfClass ("FileFormatTestImageFormat")->toString(), "Import Image");
    auto* plainFormat = formatOfClass ("FileFormatTestPlainFormat");
    ASSERT_NE (plainFormat, nullptr);
    EXPECT_EQ (plainFormat->getContentClass(), zek::ObjectClass::getInstance());
    EXPECT_EQ (plainFormat->toString(), "Import " + zek::ObjectClass::getInstance()->getName());
}

//==============================================================================
TEST_F (FileFormatTest, InputOpensItsStreamsOnceAndOnlyWhenAsked)
{
    auto file = makeFile ("pic.tst", "main");
    {
        FileFormatInput input (*file);
        EXPECT_EQ (input.file, file.get());
        EXPECT_EQ (input.fileName, "pic.tst");
        // Read directly from the member, since getStream would open the stream. The second
        // getStream call further down must return the same pointer and not open the file again.
        EXPECT_EQ (input.stream, nullptr);

        auto* stream = input.getStream();
        ASSERT_NE (stream, nullptr);
        EXPECT_EQ (input.getStream(), stream);
        EXPECT_EQ (stream->readEntireStreamAsString(), "main");
        EXPECT_EQ (input.getBinaryStream(), nullptr);     // no "pic.bin" beside
        // No context was passed to this input, so it falls back to the current one; the next input
        // is given its own and must use that.
        EXPECT_EQ (&input.getContext(), &zek::getCurrentExecutionContext());
    }

    folder.getChildFile ("pic.bin").replaceWithText ("companion");
    {
        zek::ToStringExecutionContext own;
        // A new input for the same file, now that "pic.bin" lies beside it: the companion has the
        // file's name with the extension replaced by "bin".
        FileFormatInput input (*file, &own);
        auto* binary = input.getBinaryStream();
        ASSERT_NE (binary, nullptr);
        EXPECT_EQ (input.getBinaryStream(), binary);
        EXPECT_EQ (binary->readEntireStreamAsString(), "companion");
        EXPECT_EQ (&input.getContext(), &own);
    }

    // Made from a path alone, so there is no file object. The file is written only after the first
    // getStream call has failed, and the second call still gives null.
    FileFormatInput missing (folder.getChildFile ("none.tst"));
    EXPECT_EQ (missing.file, nullptr);
    EXPECT_EQ (missing.getStream(), nullptr);
    folder.getChildFile ("none.tst").replaceWithText ("late");
    EXPECT_EQ (missing.getStream(), nullptr);            // the first answer stays
}

TEST_F (FileFormatTest, OpeningAStreamByPathSaysWhyItFailed)
{
    // One string serves all three calls: success leaves it empty, and each failure replaces the
    // text, so the messages do not add up.
    juce::String error;
    const auto existing = folder.getChildFile ("here.txt");
    existing.replaceWithText ("x");
    EXPECT_NE (openFileInputStream (existing, error), nullptr);
    EXPECT_EQ (error, "");

    const auto absent = folder.getChildFile ("absent.txt");
    EXPECT_EQ (openFileInputStream (absent, error), nullptr);
    EXPECT_EQ (error, "File " + absent.getFullPathName() + " does not exists");

    // A directory exists on disk but cannot be read as a file, and it is reported in the same
    // words as a missing one.
    const auto directory = folder.getChildFile ("sub");
    directory.createDirectory();
    EXPECT_EQ (openFileInputStream (directory, error), nullptr);
    EXPECT_EQ (error, "File " + directory.getFullPathName() + " does not exists");
}

} // namespace palvo::fileformattest
