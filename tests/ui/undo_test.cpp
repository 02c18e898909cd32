// Undo and redo from the window, the mark of unsaved changes and the question before they are lost.
#include "window_fixture.h"

#include "ui/autosave.h"
#include "view/chart_objects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kalvero {
namespace {

class UndoTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void Keys(QKeyCombination keys) {
        QTest::keyClick(Form.get(), keys.key(), keys.keyboardModifiers());
    }

    void OpenDemo() {
        Dialogs->OpenAnswers.push_back(FileChoice{DemoProject(), 1});
        Form->SpeedButton8->trigger();
    }

    // A layer more in the current borehole, through the window's command.
    void AddLayer() {
        Table().SetCurrentCell(1, 1);
        Form->SpeedButton2->trigger();
    }
};

TEST_F(UndoTest, ShortcutsTakeBackATypedCellAndDoItAgain) {
    AddBorehole({2, 3});
    EXPECT_FALSE(Form->Undo1->isEnabled());
    EXPECT_EQ(Form->Undo1->text(), "Undo");
    ASSERT_TRUE(TypeIntoCell(1, 1, "4"));
    EXPECT_EQ(Model().Current().H, (arofdoubleM{4, 3}));
    EXPECT_EQ(Form->Undo1->text(), "Undo Edit thickness");
    EXPECT_TRUE(Form->Undo1->isEnabled());

    Keys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(Model().Current().H, (arofdoubleM{2, 3}));
    EXPECT_EQ(Column(1), (QStringList{"2.0", "3.0"}));
    EXPECT_EQ(Column(2), (QStringList{"2.0", "5.0"}));
    EXPECT_EQ(Form->Redo1->text(), "Redo Edit thickness");
    Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(Model().Current().H, (arofdoubleM{4, 3}));
    Keys(Qt::CTRL | Qt::Key_Z);
    Keys(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(Column(1), (QStringList{"4.0", "3.0"}));
    EXPECT_FALSE(Form->Redo1->isEnabled());
}

TEST_F(UndoTest, UndoOfRemoveBringsBackTableBoxesAndDrawing) {
    AddBorehole({2}, 10);
    AddBorehole({4, 1}, 20);
    Form->SpeedButton12->trigger(); // a curve after them
    Form->SpeedButton1->trigger();
    Form->SpeedButton4->trigger(); // back to the borehole at 20
    Table().SetCurrentCell(1, 2);
    Form->SpeedButton7->trigger();
    ASSERT_EQ(Model().Boreholes.size(), 2u);
    EXPECT_EQ(Form->Doc.Chart1.Tools().size(), 1u); // the removed column left the chart
    EXPECT_EQ(Form->Undo1->text(), "Undo Remove borehole");

    Form->Undo1->trigger();
    ASSERT_EQ(Model().Boreholes.size(), 3u);
    EXPECT_EQ(Model().CurrentBorehole, 1);
    EXPECT_EQ(Form->Edit1->text(), "20.0");
    EXPECT_EQ(Column(1), (QStringList{"4.0", "1.0"}));
    EXPECT_EQ(Table().CurrentGridRow(), 2);
    EXPECT_EQ(Form->Doc.Chart1.Tools().size(), 2u);
    const TChartImageTool* tool = ImageToolOf(Model().Boreholes[1]);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->ParentChart(), &Form->Doc.Chart1);
    EXPECT_FALSE(tool->Shown().isNull());
}

TEST_F(UndoTest, EveryChangeRepaintsOnce) {
    AddBorehole({2, 3}, 10);
    int repaints = 0;
    QObject::connect(&Form->Doc, &SectionDocument::Changed,
                     [&](unsigned refresh) { repaints += (refresh & RefreshChart) ? 1 : 0; });
    for (QAction* command : {Form->SpeedButton1, Form->SpeedButton2, Form->SpeedButton7,
                             Form->Undo1, Form->Redo1, Form->SpeedButton11}) {
        SCOPED_TRACE(command->text().toStdString());
        repaints = 0;
        command->trigger();
        EXPECT_EQ(repaints, 1);
    }
}

TEST_F(UndoTest, AToolbarClickCommitsTheOpenCellEditor) {
    AddBorehole({2, 3});
    Table().SetCurrentCell(1, 1);
    const QModelIndex index = Table().model()->index(0, 1);
    Table().edit(index);
    auto* editor = qobject_cast<QLineEdit*>(Table().indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->setText("7");
    Form->SpeedButton2->trigger(); // the typed text is kept, then the layer is added
    EXPECT_EQ(Model().Current().H, (arofdoubleM{7, 0, 3}));
    Form->Undo1->trigger();
    Form->Undo1->trigger();
    EXPECT_EQ(Model().Current().H, (arofdoubleM{2, 3}));
}

TEST_F(UndoTest, TitleMarksUnsavedChanges) {
    EXPECT_EQ(ShownTitle(), "Kalvero");
    Form->SpeedButton1->trigger();
    EXPECT_EQ(ShownTitle(), "Kalvero*");
    Form->Undo1->trigger();
    EXPECT_EQ(ShownTitle(), "Kalvero");
    Form->Redo1->trigger();
    Dialogs->SaveChangesAnswers.push_back(SaveAnswer::Discard);
    OpenDemo();
    EXPECT_EQ(ShownTitle(), "Kalvero - demo.crt");
    EXPECT_FALSE(Form->Undo1->isEnabled()); // opening forgets the steps
    AddLayer();
    EXPECT_EQ(ShownTitle(), "Kalvero - demo.crt*");

    QTemporaryDir folder;
    const QString copy = folder.filePath("copy.crt");
    Dialogs->SaveAnswers.push_back(FileChoice{copy, 1});
    Form->SpeedButton9->trigger();
    EXPECT_EQ(ShownTitle(), "Kalvero - copy.crt");
    Form->Undo1->trigger(); // differs from what was saved
    EXPECT_EQ(ShownTitle(), "Kalvero - copy.crt*");
}

TEST_F(UndoTest, ClosingAsksAboutUnsavedChanges) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        SaveAnswer answer;
        std::optional<QString> savedAs; // the save dialog's answer, for Save
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"save", SaveAnswer::Save, folder.filePath("saved.crt"), true, true},
        {"discard", SaveAnswer::Discard, std::nullopt, true, false},
        {"cancel", SaveAnswer::Cancel, std::nullopt, false, false},
        {"save dialog cancelled", SaveAnswer::Save, std::nullopt, false, false},
        {"save fails", SaveAnswer::Save, folder.filePath("no/such/folder/x.crt"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({});
        OpenDemo();
        EXPECT_TRUE(Form->close()) << "nothing changed, nothing asked";
        EXPECT_TRUE(Dialogs->Questions.isEmpty());

        Start({});
        OpenDemo();
        const size_t layers = Model().Boreholes[0].H.size();
        AddLayer();
        Dialogs->SaveChangesAnswers.push_back(c.answer);
        if (c.answer == SaveAnswer::Save)
            Dialogs->SaveAnswers.push_back(c.savedAs ? std::optional(FileChoice{*c.savedAs, 1})
                                                     : std::nullopt);
        EXPECT_EQ(Form->close(), c.closes);
        EXPECT_EQ(Dialogs->Questions, QStringList{"Save changes to demo.crt?"});
        EXPECT_EQ(Form->isVisible(), !c.closes);
        EXPECT_EQ(c.savedAs && QFile::exists(*c.savedAs), c.written);
        EXPECT_EQ(Dialogs->Errors.size(), c.savedAs && !c.written ? 1 : 0);
        if (!c.closes) {
            EXPECT_EQ(Model().Boreholes[0].H.size(), layers + 1) << "the change is still there";
        }
    }
}

TEST_F(UndoTest, OpeningAnotherProjectAsksFirst) {
    Form->SpeedButton1->trigger();
    Dialogs->OpenAnswers.push_back(FileChoice{DemoProject(), 1});
    Dialogs->SaveChangesAnswers.push_back(SaveAnswer::Cancel);
    Form->SpeedButton8->trigger();
    EXPECT_EQ(Dialogs->Questions, QStringList{"Save changes to the new section?"});
    EXPECT_EQ(Model().Boreholes.size(), 1u);
    EXPECT_EQ(Model().Boreholes[0].DataFile, "");

    Dialogs->SaveChangesAnswers.push_back(SaveAnswer::Discard);
    OpenDemo();
    EXPECT_NE(Model().Boreholes[0].DataFile, "");
    EXPECT_FALSE(Form->isWindowModified());
}

} // namespace
} // namespace kalvero
