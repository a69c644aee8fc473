/*
 * Exercises the file and directory values of the Zek standard library: finding unused names,
 * reading extensions, creating and testing paths on disk, saving and loading values, and browsing
 * through a chooser. Disk tests work inside a TemporaryDirectory whose destructor removes it,
 * while name and dialog tests swap the outside world for NameSet and ScriptedChooser, which answer
 * from data set by the test. A ScopedChooser installs the scripted chooser for the length of a
 * scope, so browse() reaches it instead of a dialog. Tests that count changes attach a
 * ChangeCounter as a view and must detach it before they return.
 */
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include "Zek/Network/Service.h"
#include "Zek/Core/Tests/ScopedPermissionChecks.h"
#include "Zek/Standard/FileFunctions.h"
#include "Zek/Standard/NativeDirectory.h"
#include "Zek/Standard/NativeDirectoryVector.h"
#include "Zek/Standard/NativeFile.h"
#include "Zek/Standard/native/NativePaths.h"

#include <set>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace zek::standardtest
{
namespace
{

/** A fresh directory under the system's temporary folder, deleted with everything in it. */
class TemporaryDirectory
{
public:
    // The initializer picks a path without creating it, so another process could pick the same one
    // before the folder exists. The random 64-bit suffix makes such a collision very unlikely, and
    // getNonexistentChildFile steps aside for a name already taken.
    TemporaryDirectory()
        : directory (juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("ZekFileTests_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false))
    {
        // Until this call there is only a path. Tests use the directory directly, for instance to
        // write binary.bin into it, so the folder has to exist once construction is done.
        directory.createDirectory();
    }

    // Runs as well when a failed ASSERT returns early from a test, so cleanup needs no code in the
    // tests.
    ~TemporaryDirectory()
    {
        directory.deleteRecursively();
    }

    // Makes missing parent folders first, so "a/b/c/kept.txt" works without preparation, then
    // writes the text over whatever file was there. With the default content the result is an
    // existing file of zero bytes, which the name tests and the "empty" case rely on.
    juce::File create (const juce::String& relativePath, const juce::String& content = {}) const
    {
        auto file = directory.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    // Const, so the path that the destructor deletes recursively is the one the constructor
    // picked.
    const juce::File directory;
};

/** Names that "exist" for the unique-name search, and how often it asked. */
class NameSet : public NativeFile::SubFileExistsFunction
{
public:
    explicit NameSet (std::set<juce::String> namesThatExist) : names (std::move (namesThatExist)) {}

    // Matches the exact characters, case included, on every platform. A name test therefore gives
    // the same result whatever the file system thinks of upper and lower case.
    bool exists (const juce::String& name) const override
    {
        ++questions;
        return names.count (name) > 0;
    }

    std::set<juce::String> names;
    mutable int questions = 0;
};

/** A chooser that records what it was asked and answers as told, instead of opening a dialog. */
class ScriptedChooser : public NativeFile::Chooser
{
public:
    // Records the question before looking at the answer, so a cancelled call can be checked too.
    // On cancel, result is left untouched and false is returned. The answer is not used up: later
    // calls repeat it until the test assigns another.
    bool choose (const juce::String& title, const juce::File& initialFile, bool chooseDirectory, juce::File& result) override
    {
        ++calls;
        askedTitle = title;
        askedInitialFile = initialFile;
        askedDirectory = chooseDirectory;

        // A thread may have no service, in which case the flag keeps its earlier value. A test
        // that reads the flag must therefore run with a service on its thread.
        if (auto* service = getCurrentService())
            serviceWasInsideModalLoop = service->isInsideModalLoop();

        if (answer == juce::File())
            return false;

        result = answer;
        return true;
    }

    juce::File answer;                   // the empty file: the user cancels
    int calls = 0;
    juce::String askedTitle;
    juce::File askedInitialFile;
    bool askedDirectory = false;
    bool serviceWasInsideModalLoop = false;
};

//==============================================================================
TEST (StandardFileNames, UniqueNamesCountUpTrailingDigitsOrAppendANumber)
{
    struct Case
    {
        const char* wanted;
        const char* extension;
        std::set<juce::String> existing;
        const char* expected;
    };

    // The extension may come with or without its dot. A taken name without trailing digits gets "
    // 2", since the existing file counts as the first. Trailing digits count up at their own
    // width, 001 to 002 and 099 to 100, and grow by a digit only when the carry needs it, 9 to 10.
    const Case cases[] =
    {
        { "Render",      ".png", {},                                     "Render.png" },
        { "Render",      ".png", { "Render.png" },                       "Render 2.png" },
        { "Render",      ".png", { "Render.png", "Render 2.png" },       "Render 3.png" },
        { "Render.png",  "png",  { "Render.png" },                       "Render 2.png" },     // the wanted name may carry the extension
        { "shot001.png", "png",  { "shot001.png" },                      "shot002.png" },
        { "shot001.png", "png",  { "shot001.png", "shot002.png" },       "shot003.png" },
        { "shot9.png",   "png",  { "shot9.png" },                        "shot10.png" },
        { "shot099",     "png",  { "shot099.png" },                      "shot100.png" },
        { "take 2",      "wav",  { "take 2.wav" },                       "take 3.wav" },       // digits after a space count up too
        { "notes",       "",     { "notes" },                            "notes 2" },
        { "Render.PNG",  "png",  {},                                     "Render.PNG.png" },   // the ending is matched with its case
        { "1",           "txt",  { "1.txt", "2.txt" },                   "3.txt" },
        // A run of digits longer than any integer counts up exactly instead of wrapping.
        { "frame99999999999999999999", "exr", { "frame99999999999999999999.exr" }, "frame100000000000000000000.exr" },
    };

    for (auto& c : cases)
    {
        // The cases share one EXPECT line, so a failure is traceable only through the wanted name
        // and extension added here.
        SCOPED_TRACE (juce::String (c.wanted) + " / " + c.extension);
        NameSet exists (c.existing);
        EXPECT_EQ (getNonexistentFileName (c.wanted, c.extension, exists), c.expected);
    }
}

TEST (StandardFileNames, UniqueChildNamesLookInTheDirectory)
{
    TemporaryDirectory temp;
    // Built while the directory is still empty, yet it must see files made later: names are looked
    // up on disk at the time of the call, not remembered from construction.
    const NativeDirectory folder (temp.directory);

    temp.create ("Render.png");
    EXPECT_EQ (folder.getNonexistentChildFileName ("Render", ".png"), "Render 2.png");
    temp.create ("Render 2.png");
    // The free function has to agree with the method. With "Render.png" and "Render 2.png" both
    // present, the search goes past 2 and stops at 3.
    EXPECT_EQ (getNonexistentChildFileName (temp.directory, "Render", ".png"), "Render 3.png");

    temp.create ("shot001.png");
    EXPECT_EQ (folder.getNonexistentChildFileName ("shot001.png", "png"), "shot002.png");
    temp.create ("shot002.png");
    // The search starts again from the wanted name, not from the last answer: 001 and 002 are both
    // taken, so 003 is returned.
    EXPECT_EQ (folder.getNonexistentChildFileName ("shot001.png", "png"), "shot003.png");

    // A directory of that name is in the way just as a file is.
    temp.directory.getChildFile ("export").createDirectory();
    EXPECT_EQ (folder.getNonexistentChildFileName ("export", ""), "export 2");
}

TEST (StandardFileNames, ExtensionIsTheTextAfterADotInTheLastPathComponent)
{
    // These are plain strings, so both separators are tested on every platform. The last component
    // is cut off before the dot is searched: in "C:/mixed\\dir.d/name" it is "name", which has no
    // dot, and the ".d" of the folder does not count. A leading dot does count, so ".profile"
    // gives "profile".
    const std::pair<const char*, const char*> cases[] =
    {
        { "C:\\a.b\\file",        "" },
        { "C:\\a\\file.tar.gz",   "gz" },
        { "/home/a.b/file",       "" },
        { "/home/a/file.tar.gz",  "gz" },
        { "C:/mixed\\dir.d/name", "" },         // either separator ends the extension
        { "dir.d\\name",          "" },
        { "archive.",             "" },
        { ".profile",             "profile" },
        { "plain",                "" },
        { "",                     "" },
    };

    for (auto& [path, extension] : cases)
        EXPECT_EQ (getFileExtension (juce::String (path)), extension) << path;

    // The overload for files follows the same rule: the dot in the folder "v1.2" must not turn
    // "README" into a name with an extension.
    EXPECT_EQ (getFileExtension (juce::File ("/data/v1.2/scene.state")), "state");
    EXPECT_EQ (getFileExtension (juce::File ("/data/v1.2/README")), "");
}

//==============================================================================
TEST (StandardFileFunctions, CreateDirectoryWithParents)
{
    TemporaryDirectory temp;
    // None of a, b and c exists yet, so a single call has to create three levels.
    const auto deep = temp.directory.getChildFile ("a/b/c");

    createDirectoryWithParents (deep);
    EXPECT_TRUE (deep.isDirectory());

    // An existing directory is left alone, its content too.
    const auto kept = temp.create ("a/b/c/kept.txt", "kept");
    createDirectoryWithParents (deep);
    EXPECT_EQ (kept.loadFileAsString(), "kept");

    // A file in the way: nothing is created and nothing is reported; the caller tests afterwards.
    const auto blocker = temp.create ("blocker", "x");
    // A path below a regular file cannot become a directory, which makes the failure certain
    // without touching permissions.
    const auto blocked = blocker.getChildFile ("inside");
    createDirectoryWithParents (blocked);
    EXPECT_FALSE (blocked.isDirectory());
    EXPECT_TRUE (blocker.existsAsFile());

    // The root is its own parent: the recursion stops there.
    createDirectoryWithParents (juce::File ("/"));
    // An empty file has no parent to climb to either. Neither of these two calls has an
    // expectation: the test passes by their returning at all rather than recursing without end.
    createDirectoryWithParents (juce::File());
}

TEST (StandardFileFunctions, IsFileWritableOpensWithoutTruncating)
{
    TemporaryDirectory temp;
    const auto file = temp.create ("scene.state", "content that must survive");

    EXPECT_TRUE (isFileWritable (file));
    EXPECT_EQ (file.loadFileAsString(), "content that must survive");
    // The text is plain ASCII, so its number of characters equals the number of bytes on disk.
    EXPECT_EQ (file.getSize(), (juce::int64) juce::String ("content that must survive").length());

    EXPECT_FALSE (isFileWritable (temp.directory));                         // a directory
    EXPECT_FALSE (isFileWritable (temp.directory.getChildFile ("missing"))); // nothing there
    // Asking must not create the file as a side effect, which opening for writing can easily do.
    EXPECT_FALSE (temp.directory.getChildFile ("missing").exists());        // and still nothing

   #if ! JUCE_WINDOWS
    {
        // Permissions hold back the superuser only once this thread gives up its right to ignore them.
        test::ScopedPermissionChecks permissions;
        // An ASSERT, because a process that still ignores permissions would find the read-only
        // file writable, and the check below would then fail for a reason unrelated to
        // isFileWritable.
        ASSERT_TRUE (permissions.isEnforced()) << "this process runs as root and cannot drop its right to ignore file permissions";
        file.setReadOnly (true);
        EXPECT_FALSE (isFileWritable (file));
        file.setReadOnly (false);
    }
   #endif
}

TEST (StandardFileFunctions, InstalledSoftwareIsUnderTheSystemsProgramFolders)
{
   #if JUCE_LINUX
    // The test creates none of these paths; the expected answers follow from the path text. A
    // program folder matches only when a separator and more text come after it, which is why
    // "/usr" itself and "/usrlocal/tool" are both outside.
    const std::pair<const char*, bool> cases[] =
    {
        { "/usr/bin/ls",               true },
        { "/usr/share/juce/modules",   true },
        { "/opt/engine/bin/engine",    true },
        { "/snap/engine/current/run",  true },
        { "/usr",                      false },   // the folder itself is not inside itself
        { "/usrlocal/tool",            false },   // a name that only starts the same
        { "/optional/tool",            false },
        { "/home/user/engine",         false },
    };

    for (auto& [path, installed] : cases)
        EXPECT_EQ (isInProgramFilesDirectory (juce::File (path)), installed) << path;
   #endif

    TemporaryDirectory temp;
    EXPECT_FALSE (isInProgramFilesDirectory (temp.create ("mine.txt")));
}

TEST (StandardFileFunctions, LoadFileAsStringStopsAtTheFirstZeroByte)
{
    TemporaryDirectory temp;

    const auto text = temp.directory.getChildFile ("text.txt");
    // The two escaped bytes are one accented letter in UTF-8. The explicit CharPointer_UTF8 is
    // needed because juce::String expects plain ASCII from a bare char pointer.
    const juce::String content (juce::CharPointer_UTF8 ("caf\xc3\xa9\nline two"));
    // The last argument keeps line breaks as "\n". JUCE's default would write "\r\n", and the
    // loaded text would no longer equal content.
    text.replaceWithText (content, false, false, "\n");
    EXPECT_EQ (loadFileAsString (text), content);

    const auto binary = temp.directory.getChildFile ("binary.bin");
    // An array rather than a string literal, so sizeof gives exactly 5 with no terminator added.
    // The zero in the middle reaches the disk, and loading ends there: "ab" comes back, 'c' and
    // 'd' do not.
    const char bytes[] = { 'a', 'b', 0, 'c', 'd' };
    binary.replaceWithData (bytes, sizeof (bytes));
    EXPECT_EQ (loadFileAsString (binary), "ab");

    // A missing file and an empty one both load as the empty string, so a caller who must tell
    // them apart has to test for existence separately.
    EXPECT_EQ (loadFileAsString (temp.directory.getChildFile ("missing")), "");
    EXPECT_EQ (loadFileAsString (temp.create ("empty")), "");
}

TEST (StandardFileFunctions, PathsCompareByThePlatformRule)
{
    EXPECT_TRUE (native::arePathsEqual ("/data/Scene.state", "/data/Scene.state"));
    EXPECT_FALSE (native::arePathsEqual ("/data/Scene.state", "/data/Scene.states"));

   #if JUCE_WINDOWS
    EXPECT_TRUE (native::arePathsEqual ("C:\\Data\\Scene.state", "c:\\data\\scene.STATE"));
   #else
    // Two names that differ in case are two files here.
    EXPECT_FALSE (native::arePathsEqual ("/data/Scene.state", "/data/scene.state"));
   #endif
}

//==============================================================================
using StandardNativeFile = StandardModelTest;

TEST_F (StandardNativeFile, SetFileSignalsRealChangesOnly)
{
    NativeFile value;
    ChangeCounter counter;
    value.addView (&counter);

    EXPECT_EQ (value.getFile(), juce::File());
    EXPECT_EQ (value.toString(), "");

    const juce::File scene ("/data/show/Scene.state");
    value.setFile (scene);
    EXPECT_EQ (value.getFile(), scene);
    EXPECT_EQ (value.toString(), "/data/show/Scene.state");
    EXPECT_EQ (counter.of (value), 1);

    value.setFile (juce::File ("/data/show/Scene.state"));      // the same path: nothing
    EXPECT_EQ (counter.of (value), 1);

    // Notify::no stores the new path without a signal, so the count stays at 1 although the file
    // is different.
    value.setFile (juce::File ("/data/other.state"), Notify::no);
    EXPECT_EQ (value.getFile(), juce::File ("/data/other.state"));
    EXPECT_EQ (counter.of (value), 1);

    // A path differing only in case: on Windows the same file (no change), elsewhere another one.
    value.setFile (juce::File ("/data/OTHER.state"));
   #if JUCE_WINDOWS
    // The equal path is dropped before it is stored, so the earlier spelling in lower case stays
    // as well.
    EXPECT_EQ (counter.of (value), 1);
    EXPECT_EQ (value.getFile().getFullPathName(), "/data/other.state");
   #else
    // The silent change to other.state was not counted, so this is the second signal, not the
    // third.
    EXPECT_EQ (counter.of (value), 2);
    EXPECT_EQ (value.getFile().getFullPathName(), "/data/OTHER.state");
   #endif

    // The counter is declared after the value and so destroyed first. Without this call the value
    // would be left with a pointer to a dead view.
    value.removeView (&counter);
}

TEST_F (StandardNativeFile, CopyAndEquality)
{
    const NativeFile source (juce::File ("/data/show/Scene.state"));
    NativeFile target;
    ChangeCounter counter;
    target.addView (&counter);

    EXPECT_FALSE (target.equals (source));
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_TRUE (target.equals (source));
    EXPECT_TRUE (source.equals (target));
    EXPECT_EQ (counter.of (target), 1);

    // The result tells whether the target could take the value, not whether it changed: true
    // again, with the count still at 1.
    EXPECT_TRUE (source.copyTo (target));                           // already equal: no change
    EXPECT_EQ (counter.of (target), 1);

    // A directory is a file: it copies and compares with one.
    NativeDirectory directory;
    EXPECT_TRUE (source.copyTo (directory));
    EXPECT_TRUE (directory.equals (source));

    StringObject text;
    // A file is saved as a string, yet a string object is neither a valid target nor equal to it:
    // the type decides, not the saved form.
    EXPECT_FALSE (source.copyTo (text));
    EXPECT_FALSE (source.equals (text));

    target.removeView (&counter);
}

TEST_F (StandardNativeFile, FilesAndDirectoriesAreSavedAsBareStrings)
{
    const NativeFile file (juce::File ("/data/show/Scene \"final\".state"));
    const auto state = StateObjectExporter::objectToState (file, 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType(), State::Type::string);
    // Quotes inside the path are escaped, and the whole state is one quoted string with no class
    // name or braces. trim() keeps surrounding whitespace out of the comparison.
    EXPECT_EQ (state->toText().trim(), "\"/data/show/Scene \\\"final\\\".state\"");

    expectRoundTrips (file, [] { return std::make_unique<NativeFile>(); });
    // The object to load into starts with a path on purpose. Had it started empty, the round trip
    // would succeed even if loading an empty string did nothing.
    expectRoundTrips (NativeFile(), [] { return std::make_unique<NativeFile> (juce::File ("/was/set")); });
    expectRoundTrips (NativeDirectory (juce::File (juce::CharPointer_UTF8 ("/data/caf\xc3\xa9 shows"))),
                      [] { return std::make_unique<NativeDirectory>(); });
}

TEST_F (StandardNativeFile, LoadReadsAStringAndRefusesOtherTypes)
{
    NativeFile value (juce::File ("/data/before"));
    ChangeCounter counter;
    value.addView (&counter);

    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_TRUE (loadObjectFromState (value, context, makeState (juce::String ("/data/after")), false)) << reports;
    EXPECT_EQ (value.getFile(), juce::File ("/data/after"));
    EXPECT_EQ (counter.of (value), 1);
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // A number is refused with a report, and the value keeps the path from the load before it, so
    // a failed load does not clear the file.
    EXPECT_FALSE (loadObjectFromState (value, context, makeState (42), false));
    EXPECT_TRUE (reports.contains ("Wrong type")) << reports;
    EXPECT_EQ (value.getFile(), juce::File ("/data/after"));

    // A hand-written relative path is taken from the current directory, never left relative.
    juce::String quiet;
    ToStringExecutionContext quietContext (quiet);
    EXPECT_TRUE (loadObjectFromState (value, quietContext, makeState (juce::String ("shows/a.state")), false));
    EXPECT_EQ (value.getFile(), juce::File::getCurrentWorkingDirectory().getChildFile ("shows/a.state"));

    // An empty string means no file. It must not go through the relative path rule, which would
    // turn it into the current directory.
    EXPECT_TRUE (loadObjectFromState (value, quietContext, makeState (juce::String()), false));
    EXPECT_EQ (value.getFile(), juce::File());

    value.removeView (&counter);
}

TEST_F (StandardNativeFile, ClassesOfTheStandardLibrary)
{
    auto* fileClass = findClass ("NativeFile");
    auto* directoryClass = findClass ("NativeDirectory");
    auto* vectorClass = findClass ("NativeDirectoryVector");
    // These are ASSERTs because the pointers are dereferenced below; a class that is not
    // registered should end the test, not crash it.
    ASSERT_NE (fileClass, nullptr);
    ASSERT_NE (directoryClass, nullptr);
    ASSERT_NE (vectorClass, nullptr);

    // Classes are compared by address: the lookup by name must return the very instance that the
    // C++ accessor gives, not an equal copy.
    EXPECT_EQ (fileClass, NativeFileClass::getInstance());
    EXPECT_EQ (directoryClass->getDeclaredBaseClass(), fileClass);
    EXPECT_EQ (fileClass->getDeclaredBaseClass(), findClass ("Object"));
    EXPECT_EQ (vectorClass->getDeclaredBaseClass(), findClass ("OwnedVector(NativeDirectory)"));
    EXPECT_FALSE (fileClass->isAbstract());
    EXPECT_EQ (fileClass->getNumVariables(), 0);

    // createObject hands over a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr and is freed even if an ASSERT ends the test.
    std::unique_ptr<Object> made (directoryClass->createObject());
    ASSERT_NE (dynamic_cast<NativeDirectory*> (made.get()), nullptr);
    EXPECT_EQ (made->getClassName(), "NativeDirectory");

    NativeDirectoryVector folders;
    EXPECT_EQ (folders.getClass(), vectorClass);
    EXPECT_EQ (folders.getClassName(), "NativeDirectoryVector");
}

TEST_F (StandardNativeFile, DirectoryVectorRoundTrips)
{
    NativeDirectoryVector folders;
    // Resizing has to create the two directories itself, since the elements are dereferenced right
    // below without being set first.
    folders.resize (2, false);
    ASSERT_EQ (folders.getNumElements(), 2);
    folders.getTypedElement (0)->setFile (juce::File ("/data/shows"), Notify::no);
    folders.getTypedElement (1)->setFile (juce::File ("/mnt/media/clips"), Notify::no);

    expectRoundTrips (folders, [] { return std::make_unique<NativeDirectoryVector>(); });
}

//==============================================================================
TEST_F (StandardNativeFile, BrowseAsksTheChooserForAFile)
{
    ScriptedChooser chooser;
    // Declared after the chooser, so it is destroyed first and the chooser outlives the time it is
    // installed. Keep this order.
    const NativeFile::ScopedChooser substitute (chooser);

    NativeFile value (juce::File ("/data/start.state"));
    ChangeCounter counter;
    value.addView (&counter);

    // Cancelled: nothing changes.
    EXPECT_FALSE (value.browse());
    EXPECT_EQ (chooser.calls, 1);
    EXPECT_EQ (chooser.askedTitle, "Select a file");
    // The current file is passed on as the place where the dialog starts.
    EXPECT_EQ (chooser.askedInitialFile, juce::File ("/data/start.state"));
    EXPECT_FALSE (chooser.askedDirectory);
    EXPECT_EQ (value.getFile(), juce::File ("/data/start.state"));
    EXPECT_EQ (counter.of (value), 0);

    // Confirmed: the choice is stored with one change.
    chooser.answer = juce::File ("/data/chosen.state");
    EXPECT_TRUE (value.browse());
    EXPECT_EQ (value.getFile(), juce::File ("/data/chosen.state"));
    EXPECT_EQ (counter.of (value), 1);

    value.removeView (&counter);
}

TEST_F (StandardNativeFile, BrowseForADirectoryRunsInsideAModalLoopOfTheService)
{
    ScriptedChooser chooser;
    const NativeFile::ScopedChooser substitute (chooser);
    chooser.answer = juce::File ("/data/folder");

    {
        // Gives the calling thread a service for this block. Without it getCurrentService() would
        // return null in the chooser and the modal flag would not be recorded.
        ScopedServiceThread thread;
        NativeDirectory value (juce::File ("/data"));
        NativeFile& asFile = value;

        EXPECT_TRUE (asFile.browse());                      // the directory's own dialog, through the base
        EXPECT_EQ (chooser.askedTitle, "Select a directory");
        EXPECT_TRUE (chooser.askedDirectory);
        EXPECT_EQ (chooser.askedInitialFile, juce::File ("/data"));
        // The flag was taken during the call, the one moment at which the inner loop can be
        // observed; after browse() returns, it is closed again.
        EXPECT_TRUE (chooser.serviceWasInsideModalLoop);
        EXPECT_FALSE (thread.getService().isInsideModalLoop());    // closed once the answer is taken
        EXPECT_EQ (value.getFile(), juce::File ("/data/folder"));

        // Inside an outer modal loop the inner one leaves the flag to the outer scope.
        {
            const ModalLoopScope outer;
            // Back to the empty file, so the next browse is cancelled. That also shows that the
            // loop ends properly on the cancel path.
            chooser.answer = juce::File();
            EXPECT_FALSE (value.browse());
            EXPECT_TRUE (chooser.serviceWasInsideModalLoop);
            // The inner browse has already returned here. Had it simply cleared the flag on its
            // way out, the outer scope would be cut short.
            EXPECT_TRUE (thread.getService().isInsideModalLoop());
        }

        EXPECT_FALSE (thread.getService().isInsideModalLoop());
        // Still the folder from the first browse, since the second was cancelled.
        EXPECT_EQ (value.getFile(), juce::File ("/data/folder"));
    }

    // Without a service of the calling thread the dialog still runs.
    NativeDirectory value;
    // The block above has ended and taken its service with it. The chooser's modal flag still
    // holds its old value, so only the result is checked here.
    chooser.answer = juce::File ("/data/elsewhere");
    EXPECT_TRUE (value.browse());
    EXPECT_EQ (value.getFile(), juce::File ("/data/elsewhere"));
}

TEST (StandardNativeFileChooser, ScopedChoosersNestAndRestore)
{
    ScriptedChooser outer, inner;
    outer.answer = juce::File ("/outer");
    inner.answer = juce::File ("/inner");

    // Stays installed for the whole test, with the inner scope laid over it for a while.
    const NativeFile::ScopedChooser outerScope (outer);
    NativeFile value;

    {
        const NativeFile::ScopedChooser innerScope (inner);
        EXPECT_TRUE (value.browse());
        EXPECT_EQ (value.getFile(), juce::File ("/inner"));
    }

    // When the inner scope ends, the previous chooser must come back, not the default one, which
    // would open a real dialog.
    EXPECT_TRUE (value.browse());
    EXPECT_EQ (value.getFile(), juce::File ("/outer"));
    // One call to each shows that a browse asks just the innermost chooser and does not pass the
    // question on to the outer one.
    EXPECT_EQ (inner.calls, 1);
    EXPECT_EQ (outer.calls, 1);
}

} // namespace
} // namespace zek::standardtest
