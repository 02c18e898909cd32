// How the user reaches the commands: the Options button, the keyboard, the table's header row,
// and a borehole that has no layer yet.
#include "window_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kalvero {
namespace {

using ReachTest = WindowTest;

TEST_F(ReachTest, OptionsButtonPopsTheMenuUpForEveryButton) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        Dialogs->Popups.clear();
        QTest::mouseClick(Form->SpeedButton10, button);
        ASSERT_EQ(Dialogs->Popups.size(), 1u) << button;
        EXPECT_EQ(Dialogs->Popups[0], Form->PopupMenu1);
    }
}

TEST_F(ReachTest, TheToolbarHasNoMenuThatWouldHideIt) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            Form->ToolBar1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Form->ToolBar1, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Form->ToolBar1->isVisible());
}

TEST_F(ReachTest, TabGoesThroughThePositionBoxesIntoTheTableAndOut) {
    AddBorehole({2, 3});
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->Edit1->setFocus();
    QWidget* const order[] = {Form->Edit2, Form->AdvStringGrid1};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    Table().SetCurrentCell(1, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Form->AdvStringGrid1) << "Tab leaves the table";
    EXPECT_EQ(Table().CurrentGridRow(), 1);
}

TEST_F(ReachTest, RightClickOnTheHeaderOpensTheCarotageSettings) {
    Form->SpeedButton12->trigger();
    Form->SpeedButton1->trigger();
    int opened = 0;
    Dialogs->ModalScripts.push_back([&opened](QDialog&) { ++opened; });
    QHeaderView* header = Table().horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::RightButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(opened, 1);
    // The left button on the header opens nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(opened, 1);
}

TEST_F(ReachTest, ABoreholeWithoutLayersGetsItsFirst) {
    AddBorehole({});
    ASSERT_TRUE(Model().Current().H.empty());
    EXPECT_EQ(Table().GridRowCount(), 2) << "the table offers a row";
    Form->SpeedButton2->trigger(); // no current row
    EXPECT_EQ(Model().Current().H, arofdoubleM{0});
    EXPECT_EQ(Column(1), QStringList{"0.0"});
    ASSERT_TRUE(TypeIntoCell(1, 1, "4"));
    EXPECT_EQ(Model().Current().Z, arofdoubleM{4});
    Form->Undo1->trigger();
    Form->Undo1->trigger();
    EXPECT_TRUE(Model().Current().H.empty());
}

} // namespace
} // namespace kalvero
