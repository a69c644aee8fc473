// The library "File" and its sub-library "Message": every class in its place with its base and
// abstractness, the class generators, and the libraries taken down and built again.

#include "PalvoSDK/File/AVFileExporter.h"
#include "PalvoSDK/File/AVFileExporterSettings.h"
#include "PalvoSDK/File/AudioExporter.h"
#include "PalvoSDK/File/ColorLutFile.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/CompositeFileCache.h"
#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/ConsolidateDocumentTask.h"
#include "PalvoSDK/File/CsvFileImporter.h"
#include "PalvoSDK/File/CubeMapFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/DataServiceConfiguration.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/DocumentImportOptions.h"
#include "PalvoSDK/File/ExternalFilesDirectory.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/FileVector.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/FloxFile.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerFileFormat.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"
#include "PalvoSDK/File/ImageFile.h"
#include "PalvoSDK/File/ImageFileExporter.h"
#include "PalvoSDK/File/Scene3d/ImportScene3dFileRemoteCall.h"
#include "PalvoSDK/File/MediaDirectory.h"
#include "PalvoSDK/File/Message/DocumentContentMessage.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Message/ImportDocumentMessage.h"
#include "PalvoSDK/File/MissingFilesDirectory.h"
#include "PalvoSDK/File/PixelFileFormat.h"
#include "PalvoSDK/File/RasterizedVideoExporter.h"
#include "PalvoSDK/File/RowFileImporter.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/SessionRemoteCalls.h"
#include "PalvoSDK/File/StreamFile.h"
#include "PalvoSDK/File/StreamInformations.h"
#include "PalvoSDK/File/SvgFile.h"
#include "PalvoSDK/File/TextFile.h"
#include "PalvoSDK/File/VideoExporter.h"
#include "PalvoSDK/File/VideoFile.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

namespace palvo
{
namespace
{

/** One registered class: its name, its base-class expression, whether it is abstract, and its
    meta-class's process-wide pointer. */
struct SdkFileLibraryRow
{
    // Used in two ways: compared with the expression text of the class found at this position, and
    // looked up through zek::findClass.
    const char* name;
    // Text rather than a pointer, because the base may be a generated class such as
    // "OwnedVector(File)". It is resolved only when a check runs, so the table can be built
    // whether or not the libraries are loaded.
    const char* base;
    // Also decides what createObject must give: null for an abstract class, an instance for any
    // other.
    bool abstract;
    // A function rather than the pointer's value, because that value changes while the tests run:
    // it is set while the library is loaded, null after unloading and set again after reloading.
    // Calling it reads the current state, where a stored copy would go stale.
    zek::Class* (*staticClass)();
};

// Gives the meta-classes one common function type, so that their getInstance functions fit in one
// table column. The result is converted to zek::Class* in the return statement, which a plain
// pointer to getInstance could not do if its return type differed.
template <class MetaClass>
zek::Class* sdkFileLibraryStaticClass()    { return MetaClass::getInstance(); }

/** The classes of "File" in registration order. */
const SdkFileLibraryRow sdkFileLibraryClasses[] =
{
    { "File",                               "Object",                       true,  &sdkFileLibraryStaticClass<FileClass> },
    { "FileVector",                         "OwnedVector(File)",            false, &sdkFileLibraryStaticClass<FileVectorClass> },
    { "FileSelection",                      "Selection(File)",              false, &sdkFileLibraryStaticClass<FileSelectionClass> },
    { "DataFile",                           "File",                         false, &sdkFileLibraryStaticClass<DataFileClass> },
    { "ImageFile",                          "DataFile",                     false, &sdkFileLibraryStaticClass<ImageFileClass> },
    { "ColorLutFile",                       "DataFile",                     false, &sdkFileLibraryStaticClass<ColorLutFileClass> },
    { "SvgContent",                         "Object",                       false, &sdkFileLibraryStaticClass<SvgContentClass> },
    { "SvgFile",                            "DataFile",                     false, &sdkFileLibraryStaticClass<SvgFileClass> },
    { "Scene3dFile",                        "DataFile",                     false, &sdkFileLibraryStaticClass<Scene3dFileClass> },
    { "AudioStreamInformations",            "Object",                       false, &sdkFileLibraryStaticClass<AudioStreamInformationsClass> },
    { "VideoStreamInformations",            "Object",                       false, &sdkFileLibraryStaticClass<VideoStreamInformationsClass> },
    { "StreamFile",                         "DataFile",                     true,  &sdkFileLibraryStaticClass<StreamFileClass> },
    { "VideoFile",                          "StreamFile",                   false, &sdkFileLibraryStaticClass<VideoFileClass> },
    { "AudioFile",                          "StreamFile",                   false, &sdkFileLibraryStaticClass<AudioFileClass> },
    { "TextFile",                           "DataFile",                     false, &sdkFileLibraryStaticClass<TextFileClass> },
    { "CsvFile",                            "TextFile",                     false, &sdkFileLibraryStaticClass<CsvFileClass> },
    { "CubeMapFile",                        "DataFile",                     false, &sdkFileLibraryStaticClass<CubeMapFileClass> },
    { "FloxFile",                           "DataFile",                     false, &sdkFileLibraryStaticClass<FloxFileClass> },
    { "CompositeFileCache",                 "Object",                       false, &sdkFileLibraryStaticClass<CompositeFileCacheClass> },
    { "CompositeFile",                      "File",                         true,  &sdkFileLibraryStaticClass<CompositeFileClass> },
    { "Directory",                          "CompositeFile",                false, &sdkFileLibraryStaticClass<DirectoryClass> },
    { "MediaDirectory",                     "Directory",                    false, &sdkFileLibraryStaticClass<MediaDirectoryClass> },
    { "Document",                           "CompositeFile",                true,  &sdkFileLibraryStaticClass<DocumentClass> },
    { "DocumentVector",                     "OwnedVector(Document)",        false, &sdkFileLibraryStaticClass<DocumentVectorClass> },
    { "DocumentSelection",                  "Selection(Document)",          false, &sdkFileLibraryStaticClass<DocumentSelectionClass> },
    { "LoadDocumentContentStateRemoteCall", "RemoteCall",                   false, &sdkFileLibraryStaticClass<LoadDocumentContentStateRemoteCallClass> },
    { "DocumentImportOptions",              "Object",                       false, &sdkFileLibraryStaticClass<DocumentImportOptionsClass> },
    { "ComputeCacheTask",                   "PalvoTask",                    false, &sdkFileLibraryStaticClass<ComputeCacheTaskClass> },
    { "ConsolidateDocumentTask",            "PalvoTask",                    false, &sdkFileLibraryStaticClass<ConsolidateDocumentTaskClass> },
    { "FileReference",                      "Object",                       false, &sdkFileLibraryStaticClass<FileReferenceClass> },
    { "FileReferenceSelection",             "Selection(FileReference)",     false, &sdkFileLibraryStaticClass<FileReferenceSelectionClass> },
    { "ExternalFilesDirectory",             "CompositeFile",                false, &sdkFileLibraryStaticClass<ExternalFilesDirectoryClass> },
    { "MissingFile",                        "File",                         false, &sdkFileLibraryStaticClass<MissingFileClass> },
    { "MissingFilesDirectory",              "CompositeFile",                false, &sdkFileLibraryStaticClass<MissingFilesDirectoryClass> },
    { "MediaDirectoryConfiguration",        "NameableObject",               false, &sdkFileLibraryStaticClass<MediaDirectoryConfigurationClass> },
    { "MediaDirectories",                   "CompositeFile",                false, &sdkFileLibraryStaticClass<MediaDirectoriesClass> },
    { "MediaDirectoriesConfiguration",      "Object",                       false, &sdkFileLibraryStaticClass<MediaDirectoriesConfigurationClass> },
    { "DataAutoSaveConfiguration",          "Object",                       false, &sdkFileLibraryStaticClass<DataAutoSaveConfigurationClass> },
    { "DocumentContentMessage",             "Message",                      false, &sdkFileLibraryStaticClass<DocumentContentMessageClass> },
    { "RequestSessionDumpRemoteCall",       "RemoteCall",                   false, &sdkFileLibraryStaticClass<RequestSessionDumpRemoteCallClass> },
    { "JoinSessionRemoteCall",              "RemoteCall",                   false, &sdkFileLibraryStaticClass<JoinSessionRemoteCallClass> },
    { "RefreshSessionRemoteCall",           "RemoteCall",                   false, &sdkFileLibraryStaticClass<RefreshSessionRemoteCallClass> },
    { "LeaveSessionRemoteCall",             "RemoteCall",                   false, &sdkFileLibraryStaticClass<LeaveSessionRemoteCallClass> },
    { "ReattachSessionRemoteCall",          "RemoteCall",                   false, &sdkFileLibraryStaticClass<ReattachSessionRemoteCallClass> },
    { "DumpSessionRemoteCall",              "RemoteCall",                   false, &sdkFileLibraryStaticClass<DumpSessionRemoteCallClass> },
    { "SessionServerClient",                "NetworkClient",                false, &sdkFileLibraryStaticClass<SessionServerClientClass> },
    { "SessionServer",                      "Object",                       false, &sdkFileLibraryStaticClass<SessionServerClass> },
    { "Session",                            "Object",                       false, &sdkFileLibraryStaticClass<SessionClass> },
    { "SessionServerSelectorMode",          "Enumeration",                  false, &sdkFileLibraryStaticClass<SessionServerSelectorModeClass> },
    { "SessionServerSelector",              "Object",                       false, &sdkFileLibraryStaticClass<SessionServerSelectorClass> },
    { "DataServiceConfiguration",           "Object",                       false, &sdkFileLibraryStaticClass<DataServiceConfigurationClass> },
    { "DataRootDirectory",                  "Object",                       false, &sdkFileLibraryStaticClass<DataRootDirectoryClass> },
    { "FileFormat",                         "Converter({source=File, target=ObjectOwnedPointer})", true,
                                                                                   &sdkFileLibraryStaticClass<FileFormatClass> },
    { "PixelFileFormat",                    "FileFormat(Color2dBuffer)",    true,  &sdkFileLibraryStaticClass<PixelFileFormatClass> },
    { "Group3dLayerImporter",               "Object",                       true,  &sdkFileLibraryStaticClass<Group3dLayerImporterClass> },
    { "ImportScene3dFileRemoteCall",        "RemoteCall",                   false, &sdkFileLibraryStaticClass<ImportScene3dFileRemoteCallClass> },
    { "Group3dLayerFileFormat",             "FileFormat(Group3dLayer)",     true,  &sdkFileLibraryStaticClass<Group3dLayerFileFormatClass> },
    { "ImageFileExporter",                  "Object",                       true,  &sdkFileLibraryStaticClass<ImageFileExporterClass> },
    { "VideoExporter",                      "Object",                       true,  &sdkFileLibraryStaticClass<VideoExporterClass> },
    { "RasterizedVideoExporter",            "VideoExporter",                true,  &sdkFileLibraryStaticClass<RasterizedVideoExporterClass> },
    { "AudioExporter",                      "Object",                       true,  &sdkFileLibraryStaticClass<AudioExporterClass> },
    { "AVFileExporter",                     "Object",                       true,  &sdkFileLibraryStaticClass<AVFileExporterClass> },
    { "AVFileExporterSettings",             "Object",                       false, &sdkFileLibraryStaticClass<AVFileExporterSettingsClass> },
    { "RowFileImporter",                    "Object",                       true,  &sdkFileLibraryStaticClass<RowFileImporterClass> },
    { "CsvFileImporter",                    "RowFileImporter",              false, &sdkFileLibraryStaticClass<CsvFileImporterClass> },
};

/** The classes of "Message" in registration order. */
const SdkFileLibraryRow sdkFileLibraryMessages[] =
{
    { "FileMessage",                        "Message",          true,  &sdkFileLibraryStaticClass<FileMessageClass> },
    { "EnsureIsUpToDateFileMessage",        "FileMessage",      false, &sdkFileLibraryStaticClass<EnsureIsUpToDateFileMessageClass> },
    { "UpdateNativeFileWritableMessage",    "FileMessage",      false, &sdkFileLibraryStaticClass<UpdateNativeFileWritableMessageClass> },
    { "RenameFileMessage",                  "FileMessage",      false, &sdkFileLibraryStaticClass<RenameFileMessageClass> },
    { "ReloadFileMessage",                  "FileMessage",      false, &sdkFileLibraryStaticClass<ReloadFileMessageClass> },
    { "CloneFileMessage",                   "FileMessage",      false, &sdkFileLibraryStaticClass<CloneFileMessageClass> },
    { "MoveFileMessage",                    "FileMessage",      false, &sdkFileLibraryStaticClass<MoveFileMessageClass> },
    { "DeleteFileMessage",                  "FileMessage",      false, &sdkFileLibraryStaticClass<DeleteFileMessageClass> },
    { "CreateDirectoryMessage",             "FileMessage",      false, &sdkFileLibraryStaticClass<CreateDirectoryMessageClass> },
    { "ClearCacheFileMessage",              "FileMessage",      false, &sdkFileLibraryStaticClass<ClearCacheFileMessageClass> },
    { "AddUserFileMessage",                 "FileMessage",      false, &sdkFileLibraryStaticClass<AddUserFileMessageClass> },
    { "RemoveUserFileMessage",              "FileMessage",      false, &sdkFileLibraryStaticClass<RemoveUserFileMessageClass> },
    { "DocumentMessage",                    "Message",          true,  &sdkFileLibraryStaticClass<DocumentMessageClass> },
    { "SaveDocumentMessage",                "DocumentMessage",  false, &sdkFileLibraryStaticClass<SaveDocumentMessageClass> },
    { "LoadVersionDocumentMessage",         "DocumentMessage",  false, &sdkFileLibraryStaticClass<LoadVersionDocumentMessageClass> },
    { "SaveVersionDocumentMessage",         "DocumentMessage",  false, &sdkFileLibraryStaticClass<SaveVersionDocumentMessageClass> },
    { "AddGraphicsUserDocumentMessage",     "DocumentMessage",  false, &sdkFileLibraryStaticClass<AddGraphicsUserDocumentMessageClass> },
    { "RemoveGraphicsUserDocumentMessage",  "DocumentMessage",  false, &sdkFileLibraryStaticClass<RemoveGraphicsUserDocumentMessageClass> },
    { "DiscardChangesDocumentMessage",      "DocumentMessage",  false, &sdkFileLibraryStaticClass<DiscardChangesDocumentMessageClass> },
    { "ImportDocumentMessage",              "Message",          false, &sdkFileLibraryStaticClass<ImportDocumentMessageClass> },
    { "EnsureIsUpToDatePathMessage",        "Message",          false, &sdkFileLibraryStaticClass<EnsureIsUpToDatePathMessageClass> },
};

/** Every row of both tables, the classes of "File" first. */
std::vector<const SdkFileLibraryRow*> sdkFileLibraryEveryRow()
{
    // Holds pointers into the two constant tables, which live as long as the process, so the
    // result stays valid after this function returns.
    std::vector<const SdkFileLibraryRow*> rows;

    // The reference matters here: a row taken by value would be a loop-local copy, and its address
    // would dangle.
    for (auto& row : sdkFileLibraryClasses)
        rows.push_back (&row);

    for (auto& row : sdkFileLibraryMessages)
        rows.push_back (&row);

    // The order is part of the result. The removal probe records names in this order, and the
    // unloading test compares them one by one with the names of the "File" table.
    return rows;
}

/** The class generators of "File", in registration order, and a class each makes. */
struct SdkFileLibraryGenerated { const char* generator; const char* expression; const char* argument; bool abstract; };

// Three spellings of one case: the generator's name, the full expression, and the argument alone,
// so that a class can be asked for both as text and from its parts. The rows must follow
// registration order, since they are matched with the library's generators by index.
const SdkFileLibraryGenerated sdkFileLibraryGenerated[] =
{
    { "Document",      "Document(Session)",           "Session",       false },
    { "FileReference", "FileReference(Color2dBuffer)", "Color2dBuffer", false },
    { "FileFormat",    "FileFormat(Color2dBuffer)",   "Color2dBuffer", true },
};

// Holds the checks shared by both tests, so a library that was taken down and built again is held
// to the same rules as the one first loaded. The checks are static and take the library as an
// argument, because its address may differ after a reload.
class SdkFileLibraryTest : public test::SdkObjectModelTest
{
protected:
    // Looks the library up afresh at each call. After the SDK has been removed and added again, a
    // pointer from an earlier call must not be used; call this again instead.
    static zek::Library* findFileLibrary()
    {
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/File");
    }

    /** Checks that library holds exactly rows, in order, each resolving by name to the class its
        meta-class pointer holds, with its base, and making an instance of itself unless abstract. */
    static void expectRegistered (const zek::Library& library, const SdkFileLibraryRow* rows, int numRows)
    {
        // Must stop here on a mismatch, because the loop below uses numRows to index the library.
        // A fatal assertion returns from this helper only, which is why it returns void, and the
        // calling test then carries on with its next statement.
        ASSERT_EQ (library.getNumClasses(), numRows) << library.getLibraryName();

        // Row i is compared with class i, so two classes registered in swapped order fail even
        // though both are present.
        for (int i = 0; i < numRows; ++i)
        {
            auto& row = rows[i];
            // Adds the class name to any failure reported in this pass of the loop; the index
            // alone would not show which row went wrong.
            SCOPED_TRACE (row.name);
            auto* cls = library.getClassAt (i);
            EXPECT_EQ (cls->getClassExpressionText(), juce::String (row.name));
            // Position, name and meta-class pointer must all lead to one object. For row 0,
            // getClassAt (0), findClass ("File") and FileClass::getInstance() have to return the
            // same address, so a second class registered under the same name would show up here.
            EXPECT_EQ (zek::findClass (row.name), cls);
            EXPECT_EQ (row.staticClass(), cls);
            // The link back must name the library that directly holds the class: for "FileMessage"
            // that is "Message", not its parent "File".
            EXPECT_EQ (cls->getLibrary(), &library);
            // Rules out null before the base is compared and its text is read for the failure
            // message. A class without a base therefore ends the check of the remaining rows too.
            ASSERT_NE (cls->getBaseClass(), nullptr);
            // The base written as an expression resolves to the very class the meta-class names.
            ASSERT_NE (zek::findClass (row.base), nullptr) << row.base;
            // Compares addresses, not text, so a generated base must be one shared class: the base
            // of "FileVector" has to be the very object that looking up "OwnedVector(File)"
            // returns. On failure the actual base is printed.
            EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base)) << cls->getBaseClass()->getClassExpressionText();
            EXPECT_EQ (cls->isAbstract(), row.abstract);

            // The caller owns what createObject returns, so the instance is deleted at the end of
            // this pass. The call is made for abstract classes too, since their null result is
            // part of what is checked.
            std::unique_ptr<zek::Object> made (cls->createObject());
            // Works in both directions. "StreamFile" is abstract and must give null, so true
            // equals true; "VideoFile" must give an object, so false equals false. An abstract
            // class that makes an object fails, and so does a concrete one that makes none.
            EXPECT_EQ (made == nullptr, row.abstract);

            // Catches a class that creates an instance of some other class, for example of its
            // base. Abstract rows have no object to ask and skip this.
            if (made != nullptr)
                EXPECT_EQ (made->getClass(), cls);
        }
    }

    /** Checks the three generators of the library, in order, and a class made by each. */
    static void expectGenerators (const zek::Library& library)
    {
        // The loop below runs to the library's own count but indexes the table, so the two sizes
        // must agree first; a fourth generator would otherwise read past the table's end.
        ASSERT_EQ (library.getNumGenerators(), (int) std::size (sdkFileLibraryGenerated));

        for (int i = 0; i < library.getNumGenerators(); ++i)
        {
            auto& g = sdkFileLibraryGenerated[i];
            SCOPED_TRACE (g.expression);
            // Checks the order as well as the name: index 1, for instance, must be
            // "FileReference".
            EXPECT_EQ (library.getGeneratorAt (i)->getName(), juce::String (g.generator));

            // A generated class is found through the same lookup as a plain one, with the argument
            // in brackets. It must be present before the lines below dereference it.
            auto* generated = zek::findClass (g.expression);
            ASSERT_NE (generated, nullptr);
            // The generator's name is also that of a plain class in the "File" table, and the
            // generated class must descend from it: "Document(Session)" from "Document". Code that
            // handles the plain class can then handle the generated ones.
            EXPECT_TRUE (generated->inheritsFrom (zek::findClass (g.generator)));
            // Asking by parts must return the same object as asking by expression. Two distinct
            // classes for one argument would break comparisons by class pointer.
            EXPECT_EQ (zek::getTemplateClass (g.generator, zek::findClass (g.argument)), generated);
            // Abstractness belongs to the generated class and need not follow the plain one:
            // "Document" is abstract while "Document(Session)" is not, whereas "FileFormat" is
            // abstract in both forms.
            EXPECT_EQ (generated->isAbstract(), g.abstract);

            std::unique_ptr<zek::Object> made (generated->createObject());
            // The same two-way rule as for plain classes: no object exactly when the generated
            // class is abstract.
            EXPECT_EQ (made == nullptr, g.abstract);

            // The object must report the generated class, argument included, not the plain class
            // it inherits from.
            if (made != nullptr)
                EXPECT_EQ (made->getClass(), generated);
        }
    }
};

// Checks the libraries as the fixture provides them, without changing the library tree.
TEST_F (SdkFileLibraryTest, FileRegistersItsClassesAndGeneratorsInOrderThenItsMessages)
{
    auto* file = findFileLibrary();
    // The lines below dereference the pointer, so a missing library has to end the test here.
    ASSERT_NE (file, nullptr);
    EXPECT_TRUE (file->getDescription().isEmpty());
    // The helper receives a bare pointer, which no longer knows the array's length, so the length
    // goes with it. It is cast because std::size is unsigned while the library counts in int.
    expectRegistered (*file, sdkFileLibraryClasses, (int) std::size (sdkFileLibraryClasses));
    expectGenerators (*file);

    // The file messages, its one sub-library.
    ASSERT_EQ (file->getNumSubLibraries(), 1);
    // Index 0 is valid because the count was just asserted to be 1.
    auto* messages = file->getSubLibrary (0);
    EXPECT_EQ (messages->getLibraryName(), "Message");
    EXPECT_EQ (messages->getParent(), file);
    // The generators belong to "File" itself; "Message" registers plain classes only.
    EXPECT_EQ (messages->getNumGenerators(), 0);
    expectRegistered (*messages, sdkFileLibraryMessages, (int) std::size (sdkFileLibraryMessages));

    // Made by its name, a clone copies recursively; a reload does not.
    std::unique_ptr<zek::Object> clone (zek::findClass ("CloneFileMessage")->createObject());
    // The cast is to a reference, so an object of the wrong class throws std::bad_cast and fails
    // the test rather than yielding null. The value is read straight after creation, which makes
    // this a check of the default.
    EXPECT_TRUE (dynamic_cast<CloneFileMessage&> (*clone).recursively.getValue());
    std::unique_ptr<zek::Object> reload (zek::findClass ("ReloadFileMessage")->createObject());
    // The opposite default from the clone's. Code that makes either message by name and leaves the
    // value unset depends on this difference.
    EXPECT_FALSE (dynamic_cast<ReloadFileMessage&> (*reload).recursively.getValue());
}

/** A sub-library of "Message" that notes, as it goes, which classes of "File" and "Message" are
    still registered. */
struct SdkFileLibraryRemovalProbe : public zek::Library
{
    // Only keeps the reference. Nothing is recorded until the probe is destroyed.
    explicit SdkFileLibraryRemovalProbe (std::vector<juce::String>& registeredWhenRemoved)
        : registered (registeredWhenRemoved) {}

    // The destructor is the moment of observation. "Message" owns the probe, so it is destroyed as
    // that library is taken down, in the middle of the removal, when no ordinary test code could
    // look at the registry.
    ~SdkFileLibraryRemovalProbe() override
    {
        // Either trace is enough to count a class as still registered: its meta-class pointer or
        // its name. A class that was only half removed is therefore recorded, not missed.
        for (auto* row : sdkFileLibraryEveryRow())
            if (row->staticClass() != nullptr || zek::findClass (row->name) != nullptr)
                registered.push_back (row->name);
    }

    juce::String getLibraryName() const override    { return "Probe"; }

    // Belongs to the test and is written to by the destructor, so it must outlive the library that
    // owns the probe.
    std::vector<juce::String>& registered;
};

// Changes the process-wide library tree: between the removal and the later addLibrary call the
// SDK's classes cannot be looked up. The steps depend on their order: plant the probe, remove,
// check that nothing is left, then load and check again.
TEST_F (SdkFileLibraryTest, UnloadingRemovesTheMessagesFirstAndLeavesNoClassAndLoadingAgainRegistersEachOnce)
{
    // Declared before the probe is planted, and filled during removeLibrary.
    std::vector<juce::String> whenMessageWent;
    // Ownership passes to "Message", which ties the probe's lifetime to that library. The probe
    // goes with the old tree and is not part of the one built later.
    findFileLibrary()->findLibrary ("Message")->addLibrary (std::make_unique<SdkFileLibraryRemovalProbe> (whenMessageWent));

    // Stays usable throughout, because only a child of the top-level library is removed, not the
    // top-level library itself.
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Done before the removal, while the classes are still registered.
    topLevel->resetDefaultObjects();
    // Naming the SDK's library takes "File" and "Message" down with it. The probe must have been
    // destroyed by the time this returns, since its record is read just below.
    topLevel->removeLibrary ("PalvoSDK");

    // The messages went before any class of "File".
    std::vector<juce::String> everyFileClass;

    // Built from the table the probe walks first, in the same order, so the two lists can be
    // compared element by element.
    for (auto& row : sdkFileLibraryClasses)
        everyFileClass.push_back (row.name);

    // One comparison covers both sides. A message class still registered would add a name at the
    // end, and a class of "File" removed too early would leave a gap: without "File" itself the
    // record would start at "FileVector". An empty record, as when the probe was not destroyed,
    // fails too.
    EXPECT_EQ (whenMessageWent, everyFileClass);

    // The checks up to the reload are non-fatal on purpose of order: a failure is reported, but
    // the test still goes on to load the SDK again instead of returning with it removed.
    for (auto* row : sdkFileLibraryEveryRow())
    {
        EXPECT_EQ (zek::findClass (row->name), nullptr) << row->name;
        // The name lookup and the static pointer are separate records, so both are checked. A
        // pointer left set would refer to a class that is no longer registered.
        EXPECT_EQ (row->staticClass(), nullptr) << row->name;
    }

    // Generated classes are not rows of the two tables, so the loop above does not cover them.
    for (auto& g : sdkFileLibraryGenerated)
    {
        // No generated class may be found by its expression once its generator is gone, even if it
        // was made earlier in the process.
        EXPECT_EQ (zek::findClass (g.expression), nullptr) << g.expression;
        // Uses "Object" as the argument instead of g.argument, because "Session" is itself a class
        // of "File" and has just been removed. With "Object", which is in neither table, the null
        // result is due to the missing generator and not to a missing argument.
        EXPECT_EQ (zek::getTemplateClass (g.generator, zek::findClass ("Object")), nullptr) << g.generator;
    }

    // Loaded again: every class once, in its place, its pointer set again.
    topLevel->addLibrary (std::make_unique<PalvoSDKLibrary>());
    // Looked up again, since the library found before the removal is gone.
    auto* file = findFileLibrary();
    ASSERT_NE (file, nullptr);
    // Fixes the place of "File" as the third sub-library of the SDK, index 2, and shows that the
    // path lookup and the walk by name and index reach the same library.
    EXPECT_EQ (file, zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK")->getSubLibrary (2));
    // The exact count inside this check is what proves "once": a class registered a second time
    // would make the library longer than the table. The static pointers, null a moment ago, must
    // also match the new classes.
    expectRegistered (*file, sdkFileLibraryClasses, (int) std::size (sdkFileLibraryClasses));
    // Shows that the generators work again and that their classes can be made anew.
    expectGenerators (*file);
    // Must be 1 again: a second "Message" here would mean the sub-library had been added twice.
    ASSERT_EQ (file->getNumSubLibraries(), 1);
    expectRegistered (*file->getSubLibrary (0), sdkFileLibraryMessages, (int) std::size (sdkFileLibraryMessages));
}

} // namespace
} // namespace palvo
