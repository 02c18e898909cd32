#include "view/recovery_store.h"

#include "files/project_file.h"

#include "../files/limited_folder.h"
#include "extreme_sections.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

using namespace kalvero;

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

Section ThreeEntries() {
    Section s;
    AddBorehole(s, 100, {5, 12.5, 40});
    AddCurve(s, 250.5, {{0, 1.25}, {10, -3}, {20, 7e-5}});
    AddBorehole(s, 400, {3, 9}, -12.75);
    s.Current().C = {0x0000FF, 0x123456};
    s.Current().P = {4, 7};
    return s;
}

// The section as the project reader gives it back after a normal save of it.
Section AsSaved(const Section& section) {
    QTemporaryDir folder;
    const std::string project = Local(folder.filePath("p.crt"));
    EXPECT_FALSE(WriteProject(section, project));
    Section read;
    EXPECT_FALSE(ReadProject(read, project));
    return read;
}

void ExpectSameEntries(const Section& actual, const Section& expected) {
    ASSERT_EQ(actual.Boreholes.size(), expected.Boreholes.size());
    for (size_t i = 0; i < actual.Boreholes.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const carotagedata& a = actual.Boreholes[i];
        const carotagedata& e = expected.Boreholes[i];
        EXPECT_EQ(a.Kind, e.Kind);
        EXPECT_EQ(a.HorizontalPosition, e.HorizontalPosition);
        EXPECT_EQ(a.PositionFromSurface, e.PositionFromSurface);
        EXPECT_EQ(a.Percent, e.Percent);
        EXPECT_EQ(a.Points, e.Points);
        EXPECT_EQ(a.Z, e.Z);
        EXPECT_EQ(a.C, e.C);
        EXPECT_EQ(a.P, e.P);
    }
}

// Reads a recovery back the way the window opens it: with the normal project reader.
Section ReadRecovery(const RecoveryInfo& info) {
    Section read;
    EXPECT_FALSE(ReadProject(read, Local(info.ProjectFile)));
    return read;
}

QStringList FoldersUnder(const QString& root) {
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Every file under the folder, by name (the save's subfolder is an internal matter).
std::multiset<QString> FileNamesUnder(const QString& folder) {
    std::multiset<QString> names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.insert(QFileInfo(it.next()).fileName());
    return names;
}

// Runs `work` in a child process that then ends with _exit: no destructor, no exit handler and
// no unlock runs, as when the program crashes. Returns the child's exit code, -1 when it did not
// end by itself within half a minute.
int RunInDyingChild(const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    if (child < 0)
        return -1;
    int status = 0;
    for (int waited = 0; waited < 3000; ++waited) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10'000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

// One recovery left behind in the root, by a store that was destroyed without Remove().
RecoveryInfo LeaveRecovery(const QString& root, const Section& section, const QString& original) {
    {
        RecoveryStore store(root);
        EXPECT_FALSE(store.Save(section, original));
    }
    const auto orphans = RecoveryStore::Orphans(root);
    EXPECT_EQ(orphans.size(), 1u);
    return orphans.empty() ? RecoveryInfo{} : orphans.front();
}

TEST(RecoveryStore, SaveReadsBackAsTheProjectUnderItsName) {
    const struct {
        QString Original, ProjectName;
    } cases[] = {
        {"/home/ana/profiles/profile.crt", "profile.crt"},
        {"", "unnamed.crt"},
        {"/home/ana/profile", "profile.crt"},
        // Named like a data file, the project would be written over that entry's data.
        {"/home/ana/100_0.txt", "100_0.txt.crt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Original.toStdString());
        QTemporaryDir root;
        const Section section = ThreeEntries();
        const QDateTime before = QDateTime::currentDateTime();
        RecoveryInfo info = LeaveRecovery(root.path(), section, c.Original);
        const QDateTime after = QDateTime::currentDateTime();

        EXPECT_EQ(QFileInfo(info.ProjectFile).fileName(), c.ProjectName);
        EXPECT_TRUE(info.ProjectFile.startsWith(info.Folder + '/'));
        EXPECT_EQ(QFileInfo(info.Folder).dir().absolutePath(), QDir(root.path()).absolutePath());
        EXPECT_EQ(info.OriginalProject, c.Original);
        EXPECT_LE(before, info.SavedAt);
        EXPECT_LE(info.SavedAt, after);
        EXPECT_EQ(info.SavedAt.timeSpec(), Qt::LocalTime);
        ExpectSameEntries(ReadRecovery(info), AsSaved(section));
    }
}

TEST(RecoveryStore, EachSaveReplacesTheFormerOneCompletely) {
    QTemporaryDir root;
    Section section = ThreeEntries();
    const std::vector<std::string> firstNames = DataFileNames(section);
    {
        RecoveryStore store(root.path());
        ASSERT_FALSE(store.Save(section, "/home/ana/profile.crt"));
        section.CurrentBorehole = 1;
        ASSERT_TRUE(section.RemoveCurrentEntry());
        // Saved as another project meanwhile: the former project file must go too.
        ASSERT_FALSE(store.Save(section, "/home/ana/renamed.crt"));
        EXPECT_TRUE(store.HasSaved());

        const QStringList folders = FoldersUnder(root.path());
        ASSERT_EQ(folders.size(), 1);
        std::multiset<QString> expected{"renamed.crt", "note", "lock"};
        for (const std::string& name : DataFileNames(section))
            expected.insert(QString::fromStdString(name));
        EXPECT_EQ(FileNamesUnder(root.filePath(folders.front())), expected);
        EXPECT_EQ(expected.count(QString::fromStdString(firstNames[1])), 0u);
    }
    const auto orphans = RecoveryStore::Orphans(root.path());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans.front().OriginalProject, "/home/ana/renamed.crt");
    ExpectSameEntries(ReadRecovery(orphans.front()), AsSaved(section));
}

TEST(RecoveryStore, FailedSaveReportsTheErrorAndKeepsTheFormerRecovery) {
    LimitedFolder folder(LimitedFolder::Limit::Full);
    if (!folder.Ready()) {
        std::cout << "[ skipped  ] " << folder.WhyNot() << "\n";
        return;
    }
    const QString root = QString::fromStdString(folder / "recovery");
    const Section first = ThreeEntries();
    {
        RecoveryStore store(root);
        ASSERT_FALSE(store.Save(first, "/home/ana/profile.crt"));
        folder.Apply();
        Section bigger;
        for (int i = 0; i < 200; ++i)
            AddCurve(bigger, i, arofcomplexM(200, {1.5, 2.5}));
        const FileStatus error = store.Save(bigger, "/home/ana/profile.crt");
        ASSERT_TRUE(error);
        EXPECT_NE(error->Path.find(Local(root)), std::string::npos) << error->Text();
        EXPECT_TRUE(store.HasSaved()); // the first save is still there
    }
    // Room again, so that the lock can be taken to look at the recovery.
    std::filesystem::remove(folder / "filler");
    const auto orphans = RecoveryStore::Orphans(root);
    ASSERT_EQ(orphans.size(), 1u);
    ExpectSameEntries(ReadRecovery(orphans.front()), AsSaved(first));
}

TEST(RecoveryStore, RemoveDeletesTheFolderAndALaterSaveStartsAgain) {
    QTemporaryDir root;
    RecoveryStore store(root.path());
    store.Remove(); // nothing saved: nothing to do, nothing made
    EXPECT_TRUE(FoldersUnder(root.path()).isEmpty());
    EXPECT_FALSE(store.HasSaved());

    ASSERT_FALSE(store.Save(ThreeEntries(), ""));
    ASSERT_EQ(FoldersUnder(root.path()).size(), 1);
    store.Remove();
    EXPECT_TRUE(FoldersUnder(root.path()).isEmpty());
    EXPECT_FALSE(store.HasSaved());

    ASSERT_FALSE(store.Save(ThreeEntries(), ""));
    EXPECT_TRUE(store.HasSaved());
    EXPECT_EQ(FoldersUnder(root.path()).size(), 1);
    store.Remove();
    EXPECT_TRUE(FoldersUnder(root.path()).isEmpty());
    EXPECT_TRUE(RecoveryStore::Orphans(root.path()).empty());
}

TEST(RecoveryStore, AFolderDeletedFromOutsideIsMadeAgain) {
    QTemporaryDir root;
    {
        RecoveryStore store(root.path());
        ASSERT_FALSE(store.Save(ThreeEntries(), "/home/ana/p.crt"));
        const QStringList folders = FoldersUnder(root.path());
        ASSERT_EQ(folders.size(), 1);
        std::filesystem::remove_all(Local(root.filePath(folders.front())));
        EXPECT_FALSE(store.Save(ThreeEntries(), "/home/ana/p.crt"));
        EXPECT_TRUE(store.HasSaved());
        EXPECT_EQ(FoldersUnder(root.path()).size(), 1);
    }
    EXPECT_EQ(RecoveryStore::Orphans(root.path()).size(), 1u);
}

TEST(RecoveryStore, OnlyTheRecoveryOfAProgramThatDiedIsOfferedAndDiscarded) {
    QTemporaryDir root;
    RecoveryStore first(root.path()), second(root.path());
    ASSERT_FALSE(first.Save(ThreeEntries(), "/home/ana/first.crt"));
    ASSERT_FALSE(second.Save(ThreeEntries(), "/home/ana/second.crt"));
    const QStringList living = FoldersUnder(root.path());
    ASSERT_EQ(living.size(), 2); // each store its own folder
    // A program may run for days: an old lock of a live program is still its own.
    for (const QString& folder : living)
        std::filesystem::last_write_time(Local(root.filePath(folder + "/lock")),
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::hours(48));
    EXPECT_TRUE(RecoveryStore::Orphans(root.path()).empty());

    // Characters that could break a line of the note or read as an escape, and beyond ASCII.
    const QString original = QString::fromUtf8("/home/ana/Süd\\nord\tprofil\n2.crt");
    Section crashed;
    AddBorehole(crashed, 7, {1, 2, 3});
    const QDateTime before = QDateTime::currentDateTime();
    const int exitCode = RunInDyingChild([&] {
        // Never destroyed: the child ends holding the store's lock, as a crashing program does.
        auto* store = new RecoveryStore(root.path());
        return !store->Save(crashed, original);
    });
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(exitCode, 0);
    // The child's lock file is still there, as a crash leaves it: its owner's death must tell.
    QStringList left = FoldersUnder(root.path());
    left.removeIf([&](const QString& folder) { return living.contains(folder); });
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QFileInfo(root.filePath(left.front() + "/lock")).isFile());

    const auto orphans = RecoveryStore::Orphans(root.path());
    ASSERT_EQ(orphans.size(), 1u);
    const RecoveryInfo& orphan = orphans.front();
    EXPECT_FALSE(living.contains(QFileInfo(orphan.Folder).fileName()));
    EXPECT_EQ(orphan.OriginalProject, original);
    EXPECT_EQ(QFileInfo(orphan.ProjectFile).fileName(),
              QString::fromUtf8("Süd\\nord\tprofil\n2.crt"));
    EXPECT_LE(before, orphan.SavedAt);
    EXPECT_LE(orphan.SavedAt, after);
    ExpectSameEntries(ReadRecovery(orphan), AsSaved(crashed));

    // A living program's folder is never deleted through Discard.
    for (const QString& folder : living)
        EXPECT_FALSE(RecoveryStore::Discard({root.filePath(folder), {}, {}, {}}))
            << folder.toStdString();
    EXPECT_TRUE(RecoveryStore::Discard(orphan));
    EXPECT_FALSE(QFileInfo::exists(orphan.Folder));
    EXPECT_EQ(FoldersUnder(root.path()), living);
    EXPECT_TRUE(RecoveryStore::Orphans(root.path()).empty());
    EXPECT_TRUE(first.HasSaved() && second.HasSaved());
}

TEST(RecoveryStore, NewestRecoveryComesFirst) {
    QTemporaryDir root;
    for (const char* name : {"/a/older.crt", "/a/newer.crt"}) {
        RecoveryStore store(root.path());
        ASSERT_FALSE(store.Save(ThreeEntries(), name));
        QThread::msleep(5);
    }
    const auto orphans = RecoveryStore::Orphans(root.path());
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].OriginalProject, "/a/newer.crt");
    EXPECT_EQ(orphans[1].OriginalProject, "/a/older.crt");
}

void Rewrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RecoveryStore, AFolderThatIsNoWholeRecoveryIsNotOffered) {
    // Each damage is done to a recovery that is offered before it. Without a readable note a
    // folder is not taken for a recovery at all, so Discard refuses to delete it too.
    const struct {
        const char* Name;
        bool Discardable;
        std::function<void(const RecoveryInfo&)> Damage;
    } cases[] = {
        {"note missing", false,
         [](const RecoveryInfo& info) { QFile::remove(info.Folder + "/note"); }},
        {"project file missing", true,
         [](const RecoveryInfo& info) { QFile::remove(info.ProjectFile); }},
        {"note is a folder", false,
         [](const RecoveryInfo& info) {
             QFile::remove(info.Folder + "/note");
             QDir(info.Folder).mkdir("note");
         }},
        {"note of other text", false,
         [](const RecoveryInfo& info) { Rewrite(info.Folder + "/note", "hello\n"); }},
        {"note without a time", false,
         [](const RecoveryInfo& info) {
             QByteArray note = ReadAll(info.Folder + "/note");
             note.replace("saved\t", "saved\tsoon");
             Rewrite(info.Folder + "/note", note);
         }},
        {"note naming a file outside the folder", false,
         [](const RecoveryInfo& info) {
             const QString outside = QFileInfo(info.Folder).dir().filePath("outside.crt");
             QFile::copy(info.ProjectFile, outside);
             QByteArray note = ReadAll(info.Folder + "/note");
             note.replace(note.indexOf("file\t"), note.size(), "file\t../outside.crt\n");
             Rewrite(info.Folder + "/note", note);
         }},
        {"note with a broken escape", false,
         [](const RecoveryInfo& info) {
             Rewrite(info.Folder + "/note", ReadAll(info.Folder + "/note") + "project\tx\\q\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir root;
        const RecoveryInfo info = LeaveRecovery(root.path(), ThreeEntries(), "/home/ana/p.crt");
        ASSERT_FALSE(info.Folder.isEmpty());
        c.Damage(info);
        EXPECT_TRUE(RecoveryStore::Orphans(root.path()).empty());
        EXPECT_EQ(RecoveryStore::Discard(info), c.Discardable);
        EXPECT_EQ(QFileInfo(info.Folder).isDir(), !c.Discardable);
    }
}

TEST(RecoveryStore, NoUsableRootGivesErrorsAndNoOrphans) {
    QTemporaryDir temp;
    const QString file = temp.filePath("plain-file");
    Rewrite(file, "x");
    for (const QString& root : {QString(), file, file + "/below", temp.filePath("missing")}) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_TRUE(RecoveryStore::Orphans(root).empty());
    }
    for (const QString& root : {QString(), file, file + "/below"}) {
        SCOPED_TRACE(root.toStdString());
        RecoveryStore store(root);
        const FileStatus error = store.Save(ThreeEntries(), "/home/ana/p.crt");
        EXPECT_TRUE(error);
        EXPECT_FALSE(store.HasSaved());
        store.Remove();
    }
    EXPECT_EQ(ReadAll(file), "x");
    // A missing root is made on the first save.
    RecoveryStore store(temp.filePath("missing/recovery"));
    EXPECT_FALSE(store.Save(ThreeEntries(), ""));

    // An empty or wrong path never deletes anything (empty would be the working folder).
    const QString workingFolder = QDir::currentPath();
    EXPECT_FALSE(RecoveryStore::Discard({}));
    EXPECT_FALSE(RecoveryStore::Discard({temp.path(), {}, {}, {}}));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(QFileInfo(workingFolder).isDir());
}

TEST(RecoveryStore, DefaultRootIsInTheUsersDataLocation) {
    QTemporaryDir data;
    const QByteArray formerData = qgetenv("XDG_DATA_HOME");
    const QString formerName = QCoreApplication::applicationName();
    const QString formerOrganization = QCoreApplication::organizationName();
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QCoreApplication::setApplicationName("kalvero");
    QCoreApplication::setOrganizationName("");
    const QString root = RecoveryStore::DefaultRoot();
    qputenv("XDG_DATA_HOME", formerData);
    QCoreApplication::setApplicationName(formerName);
    QCoreApplication::setOrganizationName(formerOrganization);
    EXPECT_EQ(root, data.path() + "/kalvero/recovery");
}

} // namespace
