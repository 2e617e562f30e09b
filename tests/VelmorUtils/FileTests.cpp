/*
 * Checks file access against real files, links, pipes and devices in a temporary folder. Plain
 * files are tested for their open modes, for when a write failure shows (at once for text, at the
 * close for buffered binary values), and for lines, words, seeking and byte order. The atomic file
 * is tested for its promise that the old content stays in place until a commit succeeds, and that
 * no stray file is left behind either way. The static helpers that list, create and delete folders
 * come last. Most tests write through one object, let its scope or Close end it, and then compare
 * the raw bytes on disk.
 */
#include <VelmorUtils/AtomicFile.h>
#include <VelmorUtils/File.h>

#include <FileSizeLimit.h>
#include <TemporaryFolder.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <sys/stat.h>

using Velmor::String;
using Velmor::Utils::AtomicFile;
using Velmor::Utils::File;

namespace
{
class FileTest : public TemporaryFolder
{
};
} // namespace

TEST_F(FileTest, ReadingNeverCreatesAMissingFile)
{
    const std::string l_path = PathOf("missing.txt");
    File l_file(l_path, File::eRead);
    EXPECT_FALSE(l_file.IsOk());
    // Starts with text in it, to show that a failed ReadLine empties the string instead of leaving
    // the last line there.
    String l_line("old");
    EXPECT_FALSE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "");
    EXPECT_FALSE(std::filesystem::exists(l_path));
}

TEST_F(FileTest, ReadsAReadOnlyFile)
{
    const std::string l_path = PathOf("read-only.txt");
    WriteBytes(l_path, "content\n");
    // Mode 0444 denies writing to an ordinary user, so the open works only if reading asks for no
    // write access.
    ASSERT_EQ(chmod(l_path.c_str(), 0444), 0);
    File l_file(l_path, File::eRead);
    String l_line;
    EXPECT_TRUE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "content");
}

TEST_F(FileTest, WritingTruncatesAndAppendingAdds)
{
    const std::string l_path = PathOf("text.txt");
    WriteBytes(l_path, "a much longer old content\n");
    {
        // The inner scope destroys the file object, which puts its text on disk before ReadBytes
        // looks at it.
        File l_file(l_path, File::eWrite);
        EXPECT_TRUE(l_file.WriteText("new\n"));
    }
    EXPECT_EQ(ReadBytes(l_path), "new\n");
    {
        File l_file(l_path, File::eAppend);
        EXPECT_TRUE(l_file.WriteText("more\n"));
    }
    EXPECT_EQ(ReadBytes(l_path), "new\nmore\n");
    {
        // Unlike reading, appending creates a file that does not exist yet.
        File l_file(PathOf("created-by-append.txt"), File::eAppend);
        EXPECT_TRUE(l_file.WriteText("x"));
    }
    EXPECT_EQ(ReadBytes(PathOf("created-by-append.txt")), "x");
}

TEST_F(FileTest, OperationsNeedTheirMode)
{
    const std::string l_path = PathOf("modes.txt");
    WriteBytes(l_path, "line\n");
    {
        File l_reader(l_path, File::eRead);
        EXPECT_FALSE(l_reader.WriteText("x"));
        EXPECT_FALSE(l_reader.Print("%d", 1));
        int l_value = 7;
        // Write answers with a number of bytes, so a refusal is 0 and not false.
        EXPECT_EQ(l_reader.Write(l_value), 0u);
    }
    EXPECT_EQ(ReadBytes(l_path), "line\n");
    File l_writer(l_path, File::eWrite);
    String l_line;
    EXPECT_FALSE(l_writer.ReadLine(l_line));
    int l_value = 0;
    EXPECT_EQ(l_writer.Read(l_value), 0u);
}

TEST_F(FileTest, AFullDeviceRefusesTextAtOnceAndBinaryValuesAtTheClose)
{
    {
        File l_file("/dev/full", File::eWrite);
        ASSERT_TRUE(l_file.IsOk());
        // Text does not wait in the buffer: the device's refusal is already known when Print
        // returns. The file then stays not OK, so the next write fails too and Close reports the
        // loss.
        EXPECT_FALSE(l_file.Print("\tposition %f %f %f\n", 1.0, 2.0, 3.0));
        EXPECT_FALSE(l_file.IsOk());
        EXPECT_FALSE(l_file.WriteText("more\n"));
        EXPECT_FALSE(l_file.Close());
    }
    File l_file("/dev/full", File::eWrite | File::eBinary);
    // The buffer takes the value; the device refuses it when the buffer is written.
    EXPECT_EQ(l_file.Write(int32_t(1)), 4u);
    // The four buffered bytes reach the device only here, so the result of Close is the only sign
    // that they were lost. A caller who ignores it would take the earlier count of 4 for success.
    EXPECT_FALSE(l_file.Close());
    EXPECT_FALSE(l_file.IsOk());
    EXPECT_EQ(l_file.Write(int32_t(1)), 0u);
}

TEST_F(FileTest, CloseWritesWhatTheBufferHoldsAndEndsTheFile)
{
    const std::string l_path = PathOf("closed.bin");
    File l_file(l_path, File::eWrite | File::eBinary);
    EXPECT_EQ(l_file.Write(int32_t(0x04030201)), 4u);
    EXPECT_TRUE(l_file.Close());
    // The lowest byte comes first, so 0x04030201 is stored as 01 02 03 04. None of these bytes is
    // zero, which lets a plain literal be compared without giving its length.
    EXPECT_EQ(ReadBytes(l_path), "\x01\x02\x03\x04");
    EXPECT_FALSE(l_file.IsOk());
    EXPECT_EQ(l_file.Write(int32_t(5)), 0u);
    // A second Close has nothing left to finish and answers false, and the write refused before it
    // has added nothing to the file.
    EXPECT_FALSE(l_file.Close());
    EXPECT_EQ(ReadBytes(l_path), "\x01\x02\x03\x04");
}

TEST_F(FileTest, AnAtomicFileTakesTheOldOnesPlaceOnlyWhenCommitted)
{
    const std::string l_path = PathOf("library.vmtl");
    WriteBytes(l_path, "old content\n");
    // The mode is set explicitly so that the check after the commit can tell a mode carried over
    // from the old file from one given to a new file by default.
    std::filesystem::permissions(l_path, std::filesystem::perms(0640));
    {
        AtomicFile l_file(l_path, File::eWrite);
        ASSERT_TRUE(l_file.IsOk());
        EXPECT_TRUE(l_file.WriteText("abandoned\n"));
        // The name still leads to the old bytes while the new text is being written, so a reader
        // never sees a half-written file here.
        EXPECT_EQ(ReadBytes(l_path), "old content\n");
    }
    EXPECT_EQ(ReadBytes(l_path), "old content\n");
    // Leaving the scope without a commit drops the new text, and the folder listing proves that no
    // temporary file stays behind.
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"library.vmtl"});

    // Stored lowest byte first, 0x0A0D0A0D becomes 0D 0A 0D 0A, two line ends in a row, so a
    // translation of line ends in binary mode would show in the result.
    AtomicFile l_file(l_path, File::eWrite | File::eBinary);
    EXPECT_EQ(l_file.Write(int32_t(0x0A0D0A0D)), 4u);
    EXPECT_TRUE(l_file.Commit());
    EXPECT_FALSE(l_file.Commit()) << "once only";
    EXPECT_EQ(ReadBytes(l_path), "\x0D\x0A\x0D\x0A");
    EXPECT_EQ(std::filesystem::status(l_path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"library.vmtl"});
}

TEST_F(FileTest, AnAtomicFileThatDoesNotReachTheDiskLeavesWhatWasThere)
{
    const std::string l_old = PathOf("old.vmtl");
    WriteBytes(l_old, "old content\n");
    // One round has a file to preserve and the other has none, so the failed commit must neither
    // damage the first nor create the second.
    for (const std::string& l_path : {l_old, PathOf("new.vmtl")})
    {
        // Below the stream's buffer: nothing fails before the buffer is written at the commit.
        FileSizeLimit l_fullDisk(64);
        AtomicFile l_file(l_path, File::eWrite | File::eBinary);
        ASSERT_TRUE(l_file.IsOk());
        const std::vector<float> l_values(100, 1.0f);
        // 100 floats of 4 bytes make 400, well over the limit of 64, yet the call reports all of
        // them as taken. Only the commit can tell that they did not arrive.
        EXPECT_EQ(l_file.WriteArray(l_values.data(), l_values.size()), 400u);
        EXPECT_FALSE(l_file.Commit()) << l_path;
    }
    EXPECT_EQ(ReadBytes(l_old), "old content\n");
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"old.vmtl"});
}

TEST_F(FileTest, AnAtomicFileInAReadOnlyFolderIsNeverOk)
{
    const std::string l_folder = PathOf("locked");
    if (!MakeReadOnlyFolder(l_folder))
    {
        GTEST_SKIP() << "this process may write in a read-only folder (root): the size limit covers the "
                        "failure instead";
    }
    AtomicFile l_file(l_folder + "/library.vmtl", File::eWrite);
    // The failure shows from the start, before any text is given, and each later call repeats it.
    // A caller may therefore check only the commit and still learn of it.
    EXPECT_FALSE(l_file.IsOk());
    EXPECT_FALSE(l_file.WriteText("text\n"));
    EXPECT_FALSE(l_file.Commit());
    EXPECT_TRUE(std::filesystem::is_empty(l_folder));
}

TEST_F(FileTest, AnAtomicFileKeepsALinkAndWritesADeviceInPlace)
{
    const std::string l_target = PathOf("target.vmtl");
    const std::string l_link = PathOf("link.vmtl");
    WriteBytes(l_target, "old\n");
    std::filesystem::create_symlink(l_target, l_link);
    {
        AtomicFile l_file(l_link, File::eWrite);
        EXPECT_TRUE(l_file.WriteText("new\n"));
        EXPECT_TRUE(l_file.Commit());
    }
    // The commit went through the link to its target. Putting the new file at the link's own name
    // would have turned the link into a regular file and left the target with the old text.
    EXPECT_TRUE(std::filesystem::is_symlink(l_link));
    EXPECT_EQ(ReadBytes(l_target), "new\n");

    // Through a link of its own: a device is never replaced by a file.
    const std::string l_device = PathOf("device.vmtl");
    std::filesystem::create_symlink("/dev/full", l_device);
    AtomicFile l_file(l_device, File::eWrite);
    ASSERT_TRUE(l_file.IsOk());
    EXPECT_FALSE(l_file.WriteText("text\n"));
    // The refused text makes the commit fail as well, and the listing below shows that the link to
    // the device is still there with no extra file beside it.
    EXPECT_FALSE(l_file.Commit());
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"device.vmtl", "link.vmtl", "target.vmtl"}));
}

TEST_F(FileTest, ReadsLinesWholeAndWithoutCarriageReturns)
{
    const std::string l_long(5000, 'x');
    const std::string l_path = PathOf("lines.txt");
    // Four lines in four shapes: one ended by a carriage return and a newline, one of 5000
    // characters that must not be split, an empty one, and a last one without a newline. The empty
    // line returns true, so callers must tell the end of the file by the result and not by the
    // text.
    WriteBytes(l_path, "first\r\n" + l_long + "\n\nlast");
    File l_file(l_path, File::eRead);
    String l_line;
    EXPECT_TRUE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "first");
    EXPECT_TRUE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, l_long);
    EXPECT_TRUE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "");
    EXPECT_TRUE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "last");
    EXPECT_FALSE(l_file.ReadLine(l_line));
    EXPECT_EQ(l_line, "");
}

TEST_F(FileTest, ReadsWords)
{
    const std::string l_path = PathOf("words.txt");
    // Spaces, a newline and a tab all separate words, leading ones are skipped, and the last word
    // is ended by the end of the file alone.
    WriteBytes(l_path, "  *MESH {\n\t" + std::string(300, 'w') + " end");
    File l_file(l_path, File::eRead);
    String l_word;
    EXPECT_TRUE(l_file.ReadWord(l_word));
    EXPECT_EQ(l_word, "*MESH");
    EXPECT_TRUE(l_file.ReadWord(l_word));
    EXPECT_EQ(l_word, "{");
    EXPECT_TRUE(l_file.ReadWord(l_word));
    EXPECT_EQ(l_word, std::string(300, 'w'));
    EXPECT_TRUE(l_file.ReadWord(l_word));
    EXPECT_EQ(l_word, "end");
    EXPECT_FALSE(l_file.ReadWord(l_word));
}

TEST_F(FileTest, CopyToStringEndsWithAnEmptyLine)
{
    const std::string l_path = PathOf("shader.glsl");
    WriteBytes(l_path, "a\nb\n");
    File l_file(l_path, File::eRead);
    String l_text;
    l_file.CopyToString(l_text);
    // Four bytes come back as five: the empty rest after the last newline counts as a line and
    // gets a newline of its own.
    EXPECT_EQ(l_text, "a\nb\n\n");
    File l_writer(PathOf("w.glsl"), File::eWrite);
    l_text = "kept?";
    l_writer.CopyToString(l_text);
    // A file opened for writing cannot be read, and the old text is dropped rather than kept.
    EXPECT_EQ(l_text, "");
}

TEST_F(FileTest, PrintHasNoLengthLimitAndUsesTheCLocale)
{
    const std::string l_path = PathOf("print.txt");
    const std::string l_long(1000, 'n');
    // A process locale with a decimal comma must not reach the files.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"), nullptr) << "scripts/setup provides this locale";
    {
        File l_file(l_path, File::eWrite);
        EXPECT_TRUE(l_file.Print("\tposition %f %f %f\n", 1.0, -0.5, 2.25));
        EXPECT_TRUE(l_file.Print("%s\n", l_long.c_str()));
        // A null format is refused and adds nothing to the file, as the expected bytes below show.
        EXPECT_FALSE(l_file.Print(nullptr));
        l_file << "end"
               << "\n";
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ReadBytes(l_path), "\tposition 1.000000 -0.500000 2.250000\n" + l_long + "\nend\n");
}

TEST_F(FileTest, BinaryValuesAreLittleEndianImages)
{
    const std::string l_path = PathOf("values.bin");
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        EXPECT_EQ(l_file.Write(int32_t(1)), 4u);
        EXPECT_EQ(l_file.Write(int32_t(0x0A0D0100)), 4u);
        EXPECT_EQ(l_file.Write(true), 1u);
        const float l_floats[3] = {1.0f, -2.0f, 0.5f};
        EXPECT_EQ(l_file.WriteArray(l_floats, 3), 12u);
        EXPECT_EQ(l_file.WriteArray("ab", 2), 2u);
    }
    const std::string l_bytes = ReadBytes(l_path);
    // 4 + 4 + 1 + 12 + 2 bytes: the values follow each other without padding or a count.
    ASSERT_EQ(l_bytes.size(), 23u);
    // The second integer, 0x0A0D0100, is stored as 00 01 0D 0A. The length is given because the
    // text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(l_bytes.substr(0, 9), std::string("\x01\x00\x00\x00\x00\x01\x0D\x0A\x01", 9));
    // 1.0f has the bits 0x3F800000, stored lowest byte first after the nine bytes of the integers
    // and the flag.
    EXPECT_EQ(l_bytes.substr(9, 4), std::string("\x00\x00\x80\x3F", 4));
    EXPECT_EQ(l_bytes.substr(21), "ab");

    File l_file(l_path, File::eRead | File::eBinary);
    int32_t l_first = 99;
    int32_t l_second = 0;
    bool l_flag = false;
    float l_floats[3] = {};
    char l_chars[2] = {};
    EXPECT_EQ(l_file.Read(l_first), 4u);
    EXPECT_EQ(l_file.Read(l_second), 4u);
    EXPECT_EQ(l_file.Read(l_flag), 1u);
    EXPECT_EQ(l_file.ReadArray(l_floats, 3), 12u);
    EXPECT_EQ(l_file.ReadArray(l_chars, 2), 2u);
    EXPECT_EQ(l_first, 1);
    EXPECT_EQ(l_second, 0x0A0D0100);
    EXPECT_TRUE(l_flag);
    EXPECT_EQ(l_floats[1], -2.0f);
    EXPECT_EQ(std::string(l_chars, 2), "ab");
    EXPECT_TRUE(l_file.IsOk());
    int32_t l_past = 5;
    // Reading exactly to the end leaves the file OK; only the read beyond it changes that. The
    // variable keeps its 5 because no byte arrived.
    EXPECT_EQ(l_file.Read(l_past), 0u);
    EXPECT_EQ(l_past, 5);
    EXPECT_FALSE(l_file.IsOk());
}

TEST_F(FileTest, ShortReadKeepsTheRestOfTheValue)
{
    const std::string l_path = PathOf("short.bin");
    WriteBytes(l_path, std::string("\x11\x22", 2));
    File l_file(l_path, File::eRead | File::eBinary);
    int32_t l_value = 0x7F000000;
    EXPECT_EQ(l_file.Read(l_value), 2u);
    // The two bytes 11 22 fill the low half of the value and the high half keeps its 7F00, so the
    // returned count is what tells a whole value from a partial one.
    EXPECT_EQ(l_value, 0x7F002211);
}

TEST_F(FileTest, SeekTellAndLength)
{
    const std::string l_path = PathOf("seek.bin");
    WriteBytes(l_path, "0123456789");
    File l_file(l_path, File::eRead | File::eBinary);
    EXPECT_EQ(l_file.GetLength(), 10);
    EXPECT_TRUE(l_file.Seek(4));
    EXPECT_EQ(l_file.Tell(), 4);
    // From 4, two further gives 6, where the digit '6' stands. Reading it moves the position on,
    // but the next seek counts from the end and does not depend on that.
    EXPECT_TRUE(l_file.Seek(2, File::eCurrent));
    char l_char = 0;
    l_file.Read(l_char);
    EXPECT_EQ(l_char, '6');
    EXPECT_TRUE(l_file.Seek(-1, File::eEnd));
    l_file.Read(l_char);
    EXPECT_EQ(l_char, '9');
    // 7 is none of the offset modes, and the seek is refused rather than treated as one of them.
    EXPECT_FALSE(l_file.Seek(0, static_cast<File::eOFFSET_MODE>(7)));
    EXPECT_EQ(File(PathOf("absent"), File::eRead).GetLength(), 0);
}

TEST_F(FileTest, BackSlashesInNamesAreSeparators)
{
    std::filesystem::create_directory(m_folder / "sub");
    const std::string l_windows = m_folder.string() + "\\sub\\file.txt";
    File l_file(l_windows, File::eWrite);
    EXPECT_TRUE(l_file.WriteText("x"));
    EXPECT_EQ(l_file.GetFileName(), "file.txt");
    EXPECT_EQ(l_file.GetFilePath(), m_folder.string() + "/sub");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "sub" / "file.txt"));
}

TEST_F(FileTest, DirectoryHelpers)
{
    const String l_folder = PathOf("a");
    EXPECT_TRUE(File::DirectoryCreate(l_folder));
    EXPECT_FALSE(File::DirectoryCreate(l_folder));
    EXPECT_FALSE(File::DirectoryCreate(""));
    // The missing folder b on the way is created too, which the next check relies on.
    EXPECT_TRUE(File::DirectoryCreate(l_folder + "/b/c"));
    EXPECT_TRUE(File::DirectoryExists(l_folder + "/b"));
    // FileExists answers true for a folder as well; RegularFileExists is the one that tells them
    // apart.
    EXPECT_TRUE(File::FileExists(l_folder + "/b/c"));
    EXPECT_FALSE(File::DirectoryExists(PathOf("nothing")));

    std::vector<String> l_files;
    EXPECT_TRUE(File::ListDirectoryFiles(l_folder + "/b/c", l_files, false));
    EXPECT_TRUE(l_files.empty());
    EXPECT_FALSE(File::ListDirectoryFiles(PathOf("nothing"), l_files, true));

    WriteBytes(l_folder + "/top.txt", "t");
    WriteBytes(l_folder + "/b/c/deep.txt", "d");
    EXPECT_TRUE(File::ListDirectoryFiles(l_folder, l_files, false));
    // The order in which a folder is listed is not fixed, so both sides are compared sorted.
    std::sort(l_files.begin(), l_files.end());
    EXPECT_EQ(l_files, (std::vector<String>{l_folder + "/b", l_folder + "/top.txt"}));
    l_files.clear();
    EXPECT_TRUE(File::ListDirectoryFiles(l_folder, l_files, true));
    std::sort(l_files.begin(), l_files.end());
    // The recursive listing goes into b and b/c without naming them, whereas the flat listing
    // above names b itself.
    EXPECT_EQ(l_files, (std::vector<String>{l_folder + "/b/c/deep.txt", l_folder + "/top.txt"}));

    EXPECT_TRUE(File::FileDelete(l_folder + "/top.txt"));
    EXPECT_FALSE(File::FileDelete(l_folder + "/top.txt"));
    // FileDelete refuses a folder; DirectoryDelete removes one together with everything in it.
    EXPECT_FALSE(File::FileDelete(l_folder + "/b"));
    EXPECT_TRUE(File::DirectoryDelete(l_folder));
    EXPECT_FALSE(File::FileExists(l_folder));
    EXPECT_FALSE(File::DirectoryDelete(l_folder));
}

// What may be read to its end: a folder, a pipe or a device is no regular file, a link to a file is one.
TEST_F(FileTest, RegularFileExists)
{
    std::filesystem::create_directory(m_folder / "sub");
    WriteBytes(PathOf("sub/file.txt"), "x");
    std::filesystem::create_symlink(m_folder / "sub" / "file.txt", m_folder / "link");
    // The pipe has no writer, so opening it for reading could block. The question has to be
    // answered from the file's type.
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);

    EXPECT_TRUE(File::RegularFileExists(PathOf("sub/file.txt")));
    EXPECT_TRUE(File::RegularFileExists(m_folder.string() + "\\sub\\file.txt"));
    EXPECT_TRUE(File::RegularFileExists(PathOf("link")));
    EXPECT_FALSE(File::RegularFileExists(PathOf("sub")));
    EXPECT_FALSE(File::RegularFileExists(PathOf("pipe")));
    EXPECT_FALSE(File::RegularFileExists("/dev/null"));
    EXPECT_FALSE(File::RegularFileExists(PathOf("absent")));
    EXPECT_FALSE(File::RegularFileExists(""));
}

TEST_F(FileTest, SymbolicLinksAreNeitherFollowedNorEmptied)
{
    const String l_outside = PathOf("outside");
    const String l_inside = PathOf("inside");
    File::DirectoryCreate(l_outside);
    File::DirectoryCreate(l_inside);
    WriteBytes(l_outside + "/precious.txt", "keep");
    std::filesystem::create_directory_symlink(std::string(l_outside), std::string(l_inside + "/link"));

    std::vector<String> l_files;
    EXPECT_TRUE(File::ListDirectoryFiles(l_inside, l_files, true));
    // The link appears as an entry of its own. Following it would have listed precious.txt
    // instead.
    EXPECT_EQ(l_files, (std::vector<String>{l_inside + "/link"}));

    EXPECT_FALSE(File::DirectoryDelete(l_inside + "/link"));
    // Deleting the folder around the link removes the link alone, and the file behind it survives.
    EXPECT_TRUE(File::DirectoryDelete(l_inside));
    EXPECT_EQ(ReadBytes(l_outside + "/precious.txt"), "keep");
}
