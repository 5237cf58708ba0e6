// The file layer's Windows side: UTF-16 names, replacing a file in one step, what it refuses, and
// the files it makes for a while. Run under Wine by the Windows test.

#include "textfile/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>

#include <io.h>
#include <windows.h>

namespace TextFile {
void PrintTo(const FileError &error, std::ostream *os)
{
    *os << "step " << int(error.step) << ", " << error.fileName.toStdString() << ", reason " << int(error.reason)
        << ", error " << error.systemError;
}
} // namespace TextFile

namespace {

using TextFile::Accept;
using TextFile::FileError;
using TextFile::FileWriter;

class WindowsFileAccess : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    static QByteArray contents(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    static void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    bool setAttributes(const QString &name, DWORD value) const
    {
        return SetFileAttributesW(reinterpret_cast<const wchar_t *>(path(name).utf16()), value);
    }
    DWORD attributes(const QString &name) const
    {
        return GetFileAttributesW(reinterpret_cast<const wchar_t *>(path(name).utf16()));
    }
    // Writes `bytes` through a FileWriter and commits them.
    static std::optional<FileError> save(const QString &name, const QByteArray &bytes)
    {
        FileWriter writer(name);
        if (std::optional<FileError> error = writer.open(Accept::RegularFiles))
            return error;
        EXPECT_EQ(TextFile::writeAll(writer.handle(), bytes), 0);
        return writer.commit();
    }

    QTemporaryDir m_dir;
};

// Names in any script, new or taken, are written and replaced with nothing left beside them,
// and the bytes go out untranslated (no LF becomes CR LF).
TEST_F(WindowsFileAccess, SavesUnderUnicodeNamesInOneStep)
{
    for (const QString &name : {QStringLiteral("neu Жж 日本.txt"), QStringLiteral("Grüße 😀.txt")}) {
        EXPECT_EQ(save(path(name), "first\nline\r\n\x1a end"), std::nullopt) << name.toStdString();
        EXPECT_EQ(contents(path(name)), QByteArray("first\nline\r\n\x1a end"));
        EXPECT_EQ(save(path(name), "second\n"), std::nullopt);
        EXPECT_EQ(contents(path(name)), QByteArray("second\n"));
    }
    EXPECT_EQ(entries().size(), 2) << entries().join(u' ').toStdString();
}

// A file replaced keeps what Windows keeps of a file, as a save on Linux keeps its mode: here,
// that it is hidden. The name is relative, as the command line is given it.
TEST_F(WindowsFileAccess, AReplacedFileKeepsItsAttributes)
{
    write(path(u"hidden.txt"_qs), "old");
    ASSERT_TRUE(setAttributes(u"hidden.txt"_qs, FILE_ATTRIBUTE_HIDDEN));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    EXPECT_EQ(save(u"hidden.txt"_qs, "new"), std::nullopt);
    QDir::setCurrent(before);
    EXPECT_EQ(contents(path(u"hidden.txt"_qs)), QByteArray("new"));
    EXPECT_TRUE(attributes(u"hidden.txt"_qs) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hidden.txt"_qs});
}

// Until commit() the old file is whole; a writer that goes without committing leaves no trace.
TEST_F(WindowsFileAccess, AnUncommittedWriterLeavesTheOldFile)
{
    write(path(u"out.txt"_qs), "old\r\n");
    {
        FileWriter writer(path(u"out.txt"_qs));
        ASSERT_EQ(writer.open(Accept::RegularFiles), std::nullopt);
        ASSERT_TRUE(writer.replaces());
        ASSERT_EQ(TextFile::writeAll(writer.handle(), "new, never committed"), 0);
        EXPECT_EQ(entries().size(), 2); // the old file and the new one beside it
        EXPECT_EQ(contents(path(u"out.txt"_qs)), QByteArray("old\r\n"));
    }
    EXPECT_EQ(entries(), QStringList{u"out.txt"_qs});
    EXPECT_EQ(contents(path(u"out.txt"_qs)), QByteArray("old\r\n"));
}

// A file marked read-only is refused before anything is written, as a folder and a device are
// where only a file may be.
TEST_F(WindowsFileAccess, RefusesWhatIsNotAWritableFile)
{
    write(path(u"locked.txt"_qs), "keep me");
    ASSERT_TRUE(setAttributes(u"locked.txt"_qs, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"folder"_qs));

    const std::optional<FileError> locked = save(path(u"locked.txt"_qs), "new");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->reason, FileError::Reason::System);
    EXPECT_EQ(locked->systemError, EACCES);
    EXPECT_EQ(contents(path(u"locked.txt"_qs)), QByteArray("keep me"));

    const std::optional<FileError> folder = save(path(u"folder"_qs), "new");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->reason, FileError::Reason::Folder);
    EXPECT_EQ(TextFile::saveRefusal(path(u"folder"_qs))->reason, FileError::Reason::Folder);
    EXPECT_EQ(TextFile::openForReading(path(u"folder"_qs), Accept::RegularFiles).error->reason,
              FileError::Reason::Folder);

    EXPECT_EQ(TextFile::saveRefusal(u"NUL"_qs)->reason, FileError::Reason::CharacterDevice);
    EXPECT_EQ(TextFile::openForReading(u"NUL"_qs, Accept::RegularFiles).error->reason,
              FileError::Reason::CharacterDevice);
    EXPECT_EQ(entries(), (QStringList{u"folder"_qs, u"locked.txt"_qs}));
    setAttributes(u"locked.txt"_qs, FILE_ATTRIBUTE_NORMAL);
}

// The command line writes to a device as it is, rather than replacing it.
TEST_F(WindowsFileAccess, ADeviceTakesTheBytesAsTheyCome)
{
    FileWriter writer(u"NUL"_qs);
    ASSERT_EQ(writer.open(Accept::Anything), std::nullopt);
    EXPECT_FALSE(writer.replaces());
    EXPECT_EQ(TextFile::writeAll(writer.handle(), "gone"), 0);
    EXPECT_EQ(writer.commit(), std::nullopt);
}

TEST_F(WindowsFileAccess, AMissingFileIsTold)
{
    const TextFile::OpenedFile opened = TextFile::openForReading(path(u"nicht da ß.txt"_qs), Accept::Anything);
    ASSERT_TRUE(opened.error);
    EXPECT_EQ(*opened.error, TextFile::systemFailure(FileError::Step::Open, path(u"nicht da ß.txt"_qs), ENOENT));
}

// A file being read can be replaced meanwhile, as a save onto the file just loaded does.
TEST_F(WindowsFileAccess, AFileOpenForReadingCanBeReplaced)
{
    write(path(u"self.txt"_qs), "before");
    std::optional<FileError> saved;
    {
        const TextFile::OpenedFile reading = TextFile::openForReading(path(u"self.txt"_qs), Accept::RegularFiles);
        ASSERT_EQ(reading.error, std::nullopt);
        char bytes[16] = {};
        EXPECT_EQ(TextFile::readSome(reading.fd.get(), bytes, sizeof bytes), 6);
        saved = save(path(u"self.txt"_qs), "after");
    }
    EXPECT_EQ(saved, std::nullopt);
    EXPECT_EQ(contents(path(u"self.txt"_qs)), QByteArray("after"));
    // The old file, open while it was replaced, is gone once it is closed.
    EXPECT_EQ(entries(), QStringList{u"self.txt"_qs});
}

// The copy of a standard input that cannot be read twice goes when it is closed.
TEST_F(WindowsFileAccess, AScratchFileGoesWhenClosed)
{
    const QStringList before = QDir(TextFile::scratchFolder()).entryList({u"murmelot*"_qs}, QDir::Files);
    {
        TextFile::OpenedFile scratch = TextFile::openScratchFile();
        ASSERT_EQ(scratch.error, std::nullopt);
        ASSERT_EQ(TextFile::writeAll(scratch.fd.get(), "copied input"), 0);
        ASSERT_EQ(TextFile::rewind(scratch.fd.get()), 0);
        char bytes[32] = {};
        EXPECT_EQ(TextFile::readSome(scratch.fd.get(), bytes, sizeof bytes), 12);
        EXPECT_EQ(QDir(TextFile::scratchFolder()).entryList({u"murmelot*"_qs}, QDir::Files).size(), before.size() + 1);
    }
    EXPECT_EQ(QDir(TextFile::scratchFolder()).entryList({u"murmelot*"_qs}, QDir::Files), before);
}

} // namespace
