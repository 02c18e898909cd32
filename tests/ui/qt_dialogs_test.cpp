#include "ui/file_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace kalvero {
namespace {

// Answers the next modal dialog as a user would, once it is open.
template <typename Dialog> void WhenOpen(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

const QStringList Filters{"Carotage file (*.crt)", "Section file (*.sec)"};

TEST(QtFileDialogs, FileDialogsTellTheSelectedFilter) {
    QTemporaryDir folder;
    QtFileDialogs dialogs(nullptr);
    struct Case {
        int filterIndex;
        bool save;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.filterIndex << (c.save ? " save" : " open"));
        const QString path = folder.filePath(c.save ? "new.crt" : "existing.sec");
        if (!c.save) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
            dialog.selectNameFilter(Filters[c.filterIndex - 1]);
            dialog.selectFile(path);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        const std::optional<FileChoice> choice =
            c.save ? dialogs.GetSaveFile(Filters, QString()) : dialogs.GetOpenFile(Filters);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->FilterIndex, c.filterIndex);
        EXPECT_EQ(QFileInfo(choice->Path).fileName(), QFileInfo(path).fileName());
    }
}

TEST(QtFileDialogs, CancelGivesNothing) {
    QtFileDialogs dialogs(nullptr);
    WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.GetOpenFile(Filters).has_value());
    WhenOpen<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.GetColor(Qt::white).has_value());
}

TEST(QtFileDialogs, TheDialogsNeverReadTheFilesTheyList) {
    QtFileDialogs dialogs(nullptr);
    WhenOpen<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_NE(dynamic_cast<NameOnlyIconProvider*>(dialog.iconProvider()), nullptr);
        EXPECT_EQ(dialog.selectedNameFilter(), Filters[0]);
        dialog.reject();
    });
    dialogs.GetOpenFile(Filters);

    // A pipe blocks whoever reads it until something is written: asking the icons about one must
    // come back at once. The question runs aside, so that a reader would fail the test rather
    // than hang it.
    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath("pipe.txt"));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto type = std::make_shared<QString>();
    std::thread([answered, type, path = QString::fromLocal8Bit(pipe)] {
        const NameOnlyIconProvider icons;
        icons.icon(QFileInfo(path));
        *type = icons.type(QFileInfo(path));
        *answered = true;
    }).detach();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered->load(); }, 5000));
    if (*answered) {
        EXPECT_EQ(*type, "TXT File");
    }
}

// A task that is over within half a second shows nothing; a longer one shows its progress, or a
// busy bar while it cannot tell its total, and Cancel stops it.
TEST(QtFileDialogs, ProgressShowsAfterHalfASecondAndCancelStopsTheTask) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtFileDialogs dialogs(&window);
    auto progress = dialogs.StartProgress("Opening big.crt");
    const auto dialog = [&] { return window.findChild<QProgressDialog*>(); };
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(progress->Update(1, 10));
    EXPECT_FALSE(dialog()->isVisible());

    QTest::qSleep(600); // the task goes on, handling no events
    EXPECT_TRUE(progress->Update(5, 10));
    ASSERT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->labelText(), "Opening big.crt");
    EXPECT_EQ(dialog()->value() * 2, dialog()->maximum());
    QTest::qSleep(50);
    EXPECT_TRUE(progress->Update(123, 0));
    EXPECT_EQ(dialog()->maximum(), 0);

    auto* cancel = dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress->Update(6, 10));
    progress.reset();
    EXPECT_EQ(dialog(), nullptr);
}

TEST(QtFileDialogs, ColorDialogGivesTheChosenColour) {
    QtFileDialogs dialogs(nullptr);
    WhenOpen<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(10, 20, 30));
        dialog.accept();
    });
    EXPECT_EQ(dialogs.GetColor(Qt::white), QColor(10, 20, 30));
}

} // namespace
} // namespace kalvero
