// The volume of a path, as the mount table and the block devices tell it: the mount point of a local
// volume with its label, "//server" labelled "Network" for a network share, a relative path as its
// own volume; the bounds on what a mount table may hold; and the volume's sizes.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Device/native/StorageVolume.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <sys/statvfs.h>

namespace palvo
{
namespace
{

/** A file holding the superblock of an empty ext2 file system labelled label: enough for libblkid. */
void writeStorageVolumeTestImage (const juce::File& image, const char* label)
{
    // Zeroed, so each field not written below reads as 0. The 64 KiB match the 64 blocks of 1 KiB
    // that the superblock declares.
    juce::MemoryBlock bytes (64 * 1024, true);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // Writes a number in the little-endian order ext2 uses on disk, whatever the machine's own
    // order. Copying bytes asks no alignment of the offset.
    const auto put32 = [data] (size_t offset, juce::uint32 value)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (value);
        std::memcpy (data + offset, &littleEndian, 4);
    };
    // An ext2 superblock starts 1024 bytes into the volume, and the offsets below count from
    // there.
    constexpr size_t superblock = 1024;
    put32 (superblock + 0, 16);             // inodes
    put32 (superblock + 4, 64);             // blocks of 1 KiB
    put32 (superblock + 76, 1);             // revision
    data[superblock + 56] = 0x53;           // magic 0xEF53
    data[superblock + 57] = 0xef;
    // Copied without its terminator: the zeroed bytes behind it end the text. The field holds 16
    // bytes, so a longer label would run into the next one.
    std::memcpy (data + superblock + 120, label, std::strlen (label));
    // A fatal assertion leaves only this helper. The caller goes on, with the test already marked
    // as failed.
    ASSERT_TRUE (image.replaceWithData (bytes.getData(), bytes.getSize()));
}

/** A mountinfo line: the mount point escaped as the kernel writes it (a blank as \040). */
juce::String storageVolumeTestMountLine (int id, const juce::String& mountPoint, const juce::String& type, const juce::String& source)
{
    // Before the lone dash come the mount's id, parent, device number, root, mount point and
    // options, after it the type, source and file system options. Id 21 with /x/share, cifs and
    // //srv/share gives "21 1 0:21 / /x/share rw,relatime shared:1 - cifs //srv/share rw". Only
    // blanks in the mount point are escaped, so other special characters must not be passed in.
    return juce::String (id) + " 1 0:" + juce::String (id) + " / " + mountPoint.replace (" ", "\\040")
         + " rw,relatime shared:1 - " + type + " " + source + " rw\n";
}

// Gives each test a temporary folder with a small file system image and a mount table of its own.
// The mounts under that folder exist only as lines of the table; nothing is really mounted, so the
// tests need neither rights nor a network.
class StorageVolumeTest : public test::SdkObjectModelTest
{
protected:
    StorageVolumeTest()
    {
        // The checks here are EXPECT and not ASSERT, because a fatal assertion returns from its
        // function, which a constructor does not allow.
        EXPECT_TRUE (folder.createDirectory());
        writeStorageVolumeTestImage (image, "Show");

        const auto root = folder.getFullPathName();
        // The first line, mounted at "/", catches whatever no deeper mount covers. Its source does
        // not exist, so no label can be read for it, whereas the source of "/disk" is the image
        // written above, whose label is "Show".
        const auto table = storageVolumeTestMountLine (20, "/", "ext4", "/dev/storage-volume-test-missing")
                         + storageVolumeTestMountLine (21, root + "/share", "cifs", "//srv/share")
                         + storageVolumeTestMountLine (22, root + "/nfs", "nfs4", "nas:/export/media")
                         + storageVolumeTestMountLine (23, root + "/ssh", "fuse.sshfs", "show@stage:/home/show")
                         + storageVolumeTestMountLine (24, root + "/disk", "ext2", image.getFullPathName())
                         + storageVolumeTestMountLine (25, root + "/with space", "ext4", "/dev/storage-volume-test-missing")
                         // Mounted later over the share: the last mount of a folder is the one seen.
                         + storageVolumeTestMountLine (26, root + "/share/over", "cifs", "//other/share");
        EXPECT_TRUE (mountTable.replaceWithText (table));
    }

    ~StorageVolumeTest() override
    {
        folder.deleteRecursively();
    }

    std::unique_ptr<StorageDeviceIdentifier> identify (const juce::String& path) const
    {
        // The path is judged by the fixture's table instead of the system's, so the answers do not
        // depend on the machine's mounts.
        auto identifier = std::make_unique<StorageDeviceIdentifier>();
        identifier->setFromPath (path, mountTable);
        return identifier;
    }

    // Members are initialised in this order, and the two files take their paths from the folder,
    // so it has to stay first.
    const juce::File folder { juce::File::createTempFile ("StorageVolume") };
    const juce::File image { folder.getChildFile ("show.img") };
    const juce::File mountTable { folder.getChildFile ("mountinfo") };
};

//==============================================================================
TEST_F (StorageVolumeTest, TheMountTableNamesTheVolumeAndNetworkSharesAreTheirServer)
{
    const auto root = folder.getFullPathName();

    // Mount points match by whole folder names: "/sharer" is not under "/share" and falls to "/".
    // A path that climbs out with ".." and comes back is resolved before it is matched, and for
    // "/share/over" the deeper mount wins over "/share".
    const struct { juce::String path, name, label; } cases[] =
    {
        { root + "/share/a/x.mov",          "//srv",                "Network" },
        { root + "/share",                  "//srv",                "Network" },
        { root + "/share/over/clip.mov",    "//other",              "Network" },
        { root + "/nfs/clip.mov",           "//nas",                "Network" },
        { root + "/ssh/clip.mov",           "//stage",              "Network" },
        { root + "/disk/media/clip.mov",    root + "/disk",         "Show" },
        { root + "/with space/clip.mov",    root + "/with space",   "" },
        { root + "/sharer/clip.mov",        "/",                    "" },
        { root + "/../" + folder.getFileName() + "/share/x", "//srv", "Network" },
        { "media/clip.mov",                 "media/clip.mov",       "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto identifier = identify (c.path);
        EXPECT_EQ (identifier->volumeName.get(), c.name);
        EXPECT_EQ (identifier->volumeLabel.get(), c.label);
        // The label is added in brackets only when there is one: "//srv (Network)", but plain "/".
        EXPECT_EQ (identifier->toString(), c.label.isEmpty() ? c.name : c.name + " (" + c.label + ")");
    }

    // Two paths on one share are one volume, the device named by its server.
    EXPECT_TRUE (identify (root + "/share/a/x.mov")->equals (*identify (root + "/share/b/y.mov")));
    StorageDevice device (*identify (root + "/share/b/y.mov"));
    EXPECT_EQ (device.getName(), "//srv (Network)");

    // The serial number is the file system's identifier: the test's folders all lie on one.
    struct statvfs info {};
    ASSERT_EQ (::statvfs (root.toRawUTF8(), &info), 0);
    const auto fsid = (juce::uint64) info.f_fsid;
    // The 64-bit identifier is folded by XOR of its upper half into its lower, then cut to 32 bits
    // and read as signed: 0x0000000100000003 gives 3 ^ 1 = 2. The folder "/share/a" is never
    // created, yet it must give the number of the existing folder above it.
    EXPECT_EQ (identify (root + "/share/a")->volumeSerialNumber.getValue(), (juce::int32) (juce::uint32) (fsid ^ (fsid >> 32)));
    EXPECT_EQ (identify ("media/clip.mov")->volumeSerialNumber.getValue(), 0) << "a relative path is asked nothing";
}

TEST_F (StorageVolumeTest, WithoutAMountTableTheVolumeIsTheLastFolderOnThePathsDevice)
{
    StorageDeviceIdentifier identifier;
    // Neither the folder "not" nor the table exists, so the answer can come only from the folders
    // that do exist above the path.
    identifier.setFromPath (folder.getChildFile ("not/yet.dat"), folder.getChildFile ("no-such-mountinfo"));
    // Where the temporary folder's volume begins depends on the machine, so the name need only be
    // the folder itself or a leading part of its path.
    EXPECT_TRUE (folder.getFullPathName().startsWith (identifier.volumeName.get())) << identifier.volumeName.get();
    EXPECT_TRUE (juce::File (identifier.volumeName.get()).isDirectory());
    EXPECT_EQ (identifier.volumeLabel.get(), "");
}

TEST_F (StorageVolumeTest, AMountTableIsReadWithinItsBoundsLineByLine)
{
    using Limits = native::StorageMountTableLimits;
    const auto root = storageVolumeTestMountLine (1, "/", "ext4", "/dev/root");
    const auto media = storageVolumeTestMountLine (2, "/media", "ext4", "/dev/media");
    // The padding alone has maxLineLength characters, so the whole line is over the limit whatever
    // its value. If it were read, its later mount on /media would replace /dev/media.
    const auto overlong = "3 1 0:3 / /media rw " + std::string (Limits::maxLineLength, 'o') + " - ext4 /dev/long rw\n";

    // Placed after the root line, these use up the count of lines, so that the media line behind
    // them comes as number maxLines + 2.
    std::string manyLines;
    for (int i = 0; i < Limits::maxLines; ++i)
        manyLines += "junk\n";

    // The table is a std::string and not a character pointer because one case holds a zero byte,
    // at which a pointer's text would end. Where the /media line is left unread, the path falls
    // back to "/"; where nothing matches, both results are empty.
    const struct { const char* what; std::string table; const char* path; const char* mountPoint; const char* source; } cases[] =
    {
        { "a plain table",                      (root + media).toStdString(),                   "/media/a/b.mov", "/media", "/dev/media" },
        { "a line libmount cannot read",        (root + "garbage line\n" + media).toStdString(), "/media/x",      "/media", "/dev/media" },
        { "no trailing newline",                (root + media.trimEnd()).toStdString(),         "/media/x",       "/media", "/dev/media" },
        { "an over-long line is skipped",       (root + media).toStdString() + overlong,        "/media/x",       "/media", "/dev/media" },
        { "a zero byte makes a line unread",    root.toStdString() + "2 1 0:2 / /media rw - ext4 /dev/z" + std::string (1, '\0') + "ero rw\n", "/media/x", "/", "/dev/root" },
        { "lines past the count are not read",  root.toStdString() + manyLines + media.toStdString(), "/media/x",   "/", "/dev/root" },
        { "a mount point read as a folder",     (root + storageVolumeTestMountLine (2, "//media//", "ext4", "/dev/media")).toStdString(), "/media/x", "/media", "/dev/media" },
        { "a relative path has no mount",       (root + media).toStdString(),                   "media/x",        "", "" },
        { "an empty table",                     {},                                             "/media/x",       "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto mount = native::findStorageMount (c.table, c.path);
        EXPECT_EQ (mount.mountPoint, c.mountPoint);
        EXPECT_EQ (mount.source, c.source);
    }

    // Past the byte limit: a mount written after it is not seen.
    auto large = root.toStdString();
    // Each filler line adds 103 bytes, and the loop stops only once the limit is reached, so the
    // media line appended below starts at or past it.
    while (large.size() < Limits::maxBytes)
        large += "# " + std::string (100, 'x') + "\n";
    EXPECT_EQ (native::findStorageMount (large + media.toStdString(), "/media/x").mountPoint, "/");
}

TEST_F (StorageVolumeTest, NetworkSourcesGiveTheirServer)
{
    // The user before "@" is dropped and the server ends at the colon before the path, so the
    // second "@" in "u@srv:/a@b" belongs to the path. Colons within brackets are part of an IPv6
    // address. A bracket that is not closed before the path, a local device and a "//" without a
    // server give no name.
    const struct { const char* source; const char* name; } cases[] =
    {
        { "//srv/share",            "//srv" },
        { "//srv",                  "//srv" },
        { "nas:/export",            "//nas" },
        { "show@stage:/home/show",  "//stage" },
        { "u@srv:/a@b",             "//srv" },
        { "[::1]:/export",          "//[::1]" },
        { "user@[fe80::1]:/x",      "//[fe80::1]" },
        { "/dev/sda1",              "" },
        { "",                       "" },
        { "//",                     "" },
        { "show@[fe80:1:/h]e",      "" },
        { "[fe80::1:/x",            "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (native::getNetworkVolumeName (c.source), c.name) << c.source;

    for (const auto* type : { "cifs", "smb3", "nfs", "nfs4", "fuse.sshfs" })
        EXPECT_TRUE (native::isNetworkFileSystem (type)) << type;

    // Near misses show that types are not matched by how they begin: "fuse" alone is no network
    // type though "fuse.sshfs" is, and neither is "smbfs3".
    for (const auto* type : { "ext4", "fuse", "tmpfs", "smbfs3", "" })
        EXPECT_FALSE (native::isNetworkFileSystem (type)) << type;
}

TEST_F (StorageVolumeTest, TheLabelIsWhatLibblkidFindsOnTheDevice)
{
    EXPECT_EQ (native::readVolumeLabel (image.getFullPathName()), "Show");
    EXPECT_EQ (native::readVolumeLabel (image.getFullPathName()), "Show") << "asked again";

    // A device whose file system changed is read again.
    const auto relabelled = folder.getChildFile ("relabelled.img");
    // The new image is written aside and then moved over the old one. Path and size stay the same,
    // so a label remembered by path alone would still read "Show".
    writeStorageVolumeTestImage (relabelled, "Stage");
    ASSERT_TRUE (relabelled.moveFileTo (image));
    EXPECT_EQ (native::readVolumeLabel (image.getFullPathName()), "Stage");
    EXPECT_EQ (native::readVolumeLabel (folder.getFullPathName()), "") << "a folder is no device";
    EXPECT_EQ (native::readVolumeLabel (mountTable.getFullPathName()), "") << "no file system in it";
    EXPECT_EQ (native::readVolumeLabel (folder.getChildFile ("missing").getFullPathName()), "");
}

TEST_F (StorageVolumeTest, TheDiskUsageIsTheVolumesUsedBytesBoundedByItsSize)
{
    // By the fixture's table this folder lies on "/", which may be another file system than the
    // temporary folder's. The name is therefore replaced by the folder itself, the one statvfs is
    // asked about below.
    auto identifier = identify (folder.getFullPathName());
    identifier->volumeName.set (folder.getFullPathName());    // a real folder to ask
    StorageDevice device (*identifier);
    device.refreshDiskUsage();

    struct statvfs info {};
    ASSERT_EQ (::statvfs (folder.getFullPathName().toRawUTF8(), &info), 0);
    // Blocks are counted in units of f_frsize: 1000 blocks of 4096 bytes are 4096000. Both factors
    // are widened first, so that the product is made in 64 bits.
    const auto total = (juce::uint64) info.f_blocks * (juce::uint64) info.f_frsize;
    EXPECT_EQ (device.diskUsage.getBound(), total);
    // Other programs may write to the volume between the two questions, so the used bytes are only
    // held between nothing and the whole size.
    EXPECT_GT (device.diskUsage.getValue(), 0u);
    EXPECT_LT (device.diskUsage.getValue(), total);

    // A network root cannot be asked: nothing in use of nothing.
    StorageDevice network (*identify (folder.getFullPathName() + "/share/x"));
    // Figures other than zero go in first, so that the zeros expected below prove that the refresh
    // wrote them.
    network.diskUsage.setValueAndBound (5, 10);
    network.refreshDiskUsage();
    EXPECT_EQ (network.diskUsage.getBound(), 0u);
    EXPECT_EQ (network.diskUsage.getValue(), 0u);
}

} // namespace
} // namespace palvo
