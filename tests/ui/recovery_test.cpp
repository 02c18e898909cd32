// Autosave into the recovery folder, and the offer at start of what a program that died left.
#include "window_fixture.h"

#include "files/project_file.h"
#include "ui/autosave.h"
#include "ui/window_paths.h"
#include "view/recovery_store.h"

#include <QDir>
#include <QDirIterator>
#include <QStatusBar>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace kalvero {
namespace {

class RecoveryTest : public WindowTest {
protected:
    void SetUp() override { QDir(RecoveryStore::DefaultRoot()).removeRecursively(); }
    void TearDown() override {
        if (Form && Form->isWindowModified())
            Dialogs->SaveChangesAnswers.push_back(SaveAnswer::Discard);
        if (Form)
            Form->close();
        qunsetenv("KALVERO_AUTOSAVE_SECONDS");
        QDir(RecoveryStore::DefaultRoot()).removeRecursively();
    }

    // A program that autosaved a borehole at 42 for the project and died without cleaning up.
    static void LeaveRecovery(const QString& project) {
        const pid_t child = fork();
        if (child == 0) {
            RecoveryStore store;
            Section section;
            section.AppendEntry(EntryKind::Borehole);
            section.Current().HorizontalPosition = 42;
            _exit(store.Save(section, project) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(RecoveryStore::Orphans().size(), 1u);
    }

    // The project files under the recovery folder.
    static QStringList RecoveryProjects() {
        QStringList found;
        QDirIterator it(RecoveryStore::DefaultRoot(), {QStringLiteral("*.crt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    bool WaitForQuestion() {
        return QTest::qWaitFor([&] { return !Dialogs->Questions.isEmpty(); }, 5000);
    }
};

TEST_F(RecoveryTest, RecoveredWorkOpensUnnamedAndModified) {
    LeaveRecovery(QStringLiteral("/projects/north/profile.crt"));
    Start({});
    Dialogs->RecoverAnswers.push_back(RecoverAnswer::Recover);
    ASSERT_TRUE(WaitForQuestion());
    EXPECT_TRUE(Dialogs->Questions[0].contains("profile.crt"))
        << Dialogs->Questions[0].toStdString();
    ASSERT_EQ(Model().Boreholes.size(), 1u);
    EXPECT_EQ(Model().Boreholes[0].HorizontalPosition, 42);
    EXPECT_EQ(ShownTitle(), "Kalvero*");
    EXPECT_EQ(Form->Edit1->text(), "42.0");
    // Save asks where, offering the project the work came from.
    EXPECT_EQ(Form->SaveFileName, "/projects/north/profile.crt");
    // The window keeps its own copy; the old one is not offered again.
    EXPECT_TRUE(RecoveryStore::Orphans().empty());
    EXPECT_EQ(RecoveryProjects().size(), 1);
}

TEST_F(RecoveryTest, DiscardedWorkIsGone) {
    LeaveRecovery(QString());
    Start({});
    Dialogs->RecoverAnswers.push_back(RecoverAnswer::Discard);
    ASSERT_TRUE(WaitForQuestion());
    EXPECT_TRUE(Dialogs->Questions[0].contains("a new section"));
    EXPECT_TRUE(Model().Empty());
    EXPECT_TRUE(RecoveryStore::Orphans().empty());
    EXPECT_TRUE(RecoveryProjects().isEmpty());
}

TEST_F(RecoveryTest, AutosaveWritesTheSectionUntilItIsSaved) {
    qputenv("KALVERO_AUTOSAVE_SECONDS", "1");
    Start({});
    Form->SpeedButton1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !RecoveryProjects().isEmpty(); }, 5000));
    Section recovered;
    ASSERT_FALSE(ReadProject(recovered, LocalPath(RecoveryProjects()[0])));
    EXPECT_EQ(recovered.Boreholes.size(), 1u);
    EXPECT_TRUE(RecoveryStore::Orphans().empty()) << "a running window's recovery is not offered";

    QTemporaryDir folder;
    Dialogs->SaveAnswers.push_back(FileChoice{folder.filePath("saved.crt"), 1});
    Form->SpeedButton9->trigger();
    EXPECT_TRUE(RecoveryProjects().isEmpty());
    QTest::qWait(1500);
    EXPECT_TRUE(RecoveryProjects().isEmpty()) << "nothing unsaved, nothing written";
}

TEST_F(RecoveryTest, AFailedAutosaveIsToldOnceInTheStatusBar) {
    qputenv("KALVERO_AUTOSAVE_SECONDS", "1");
    const QString root = RecoveryStore::DefaultRoot();
    QDir().mkpath(QFileInfo(root).path());
    QFile blocker(root); // a file where the recovery folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Start({});
    int told = 0;
    QObject::connect(Form->Autosave1, &Autosave::Failed, [&told] { ++told; });
    Form->SpeedButton1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 5000));
    QTest::qWait(2500); // a second try, which fails again quietly
    EXPECT_EQ(told, 1);
    const QString message = Form->statusBar()->currentMessage();
    EXPECT_TRUE(message.startsWith("Autosave failed") && message.contains("recovery"))
        << message.toStdString();
    EXPECT_TRUE(Dialogs->Errors.isEmpty()) << "no box for a failed autosave";
    QFile::remove(root);
}

} // namespace
} // namespace kalvero
