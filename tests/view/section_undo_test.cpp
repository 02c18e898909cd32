// The section document's undo steps beyond doing and undoing: chart objects of entries out of the
// section, typing merged into one step, and the unmodified state.
#include "../files/temp_folder.h"
#include "section_fixture.h"
#include "view/chart_objects.h"
#include "view/section_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

using namespace kalvero;
using namespace kalvero::undotest;

namespace {

// The second parameter goes through std::type_identity_t, so only the vector deduces Object. A
// pointer to a const object, or one of another type that converts, can then be compared against
// the vector's pointers.
template <typename Object>
bool Holds(const std::vector<Object*>& objects, std::type_identity_t<const Object*> object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Removing an entry takes its series, and for a borehole its picture tool, off the chart. Undo
// puts back the very same objects. Two rounds check that undo and redo can repeat.
TEST(SectionCommands, RemovedEntryLeavesTheChartUntilUndone) {
    // In Profile, index 1 is borehole B2 and index 2 is curve GK, with entries on both sides of
    // each.
    for (const int32_t entry : {1, 2}) { // a borehole and a curve, both in the middle
        SCOPED_TRACE(entry);
        SectionDocument doc;
        doc.Chart1.SetSize(QSize(400, 300));
        doc.ResetSection(Profile(entry));
        doc.Repaint(false);
        const carotagedata& removed = doc.Model().Boreholes[entry];
        TLineSeries* series = SeriesOf(removed);
        TChartImageTool* tool = ImageToolOf(removed);
        ASSERT_TRUE(Holds(doc.Chart1.Series(), series));
        // Only the borehole gets a picture tool; a curve's one empty layer gives it none.
        ASSERT_EQ(tool != nullptr, entry == 1);
        // The counts are taken after painting, so the later checks expect exactly one series
        // fewer, and one tool fewer only for the borehole.
        const size_t seriesOnChart = doc.Chart1.Series().size();
        const size_t toolsOnChart = doc.Chart1.Tools().size();

        ASSERT_TRUE(doc.RemoveCurrentEntry());
        // The second round starts after the redo at the end of the first, so it removes the entry
        // again with the same objects.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            doc.Repaint(false);
            EXPECT_FALSE(Holds(doc.Chart1.Series(), series));
            EXPECT_EQ(doc.Chart1.Series().size(), seriesOnChart - 1);
            EXPECT_EQ(doc.Chart1.Tools().size(), toolsOnChart - (tool ? 1 : 0));
            if (tool) {
                EXPECT_FALSE(Holds(doc.Chart1.Tools(), tool));
                // so that only a new painting brings it back
                tool->Picture = QImage();
                tool->Source = nullptr;
            }

            doc.UndoStack().undo();
            doc.Repaint(false);
            // Undo puts the entry back at its old index, so Boreholes[entry] is again the removed
            // one.
            const carotagedata& back = doc.Model().Boreholes[entry];
            EXPECT_EQ(SeriesOf(back), series);
            EXPECT_EQ(ImageToolOf(back), tool);
            EXPECT_TRUE(Holds(doc.Chart1.Series(), series));
            EXPECT_EQ(doc.Chart1.Series().size(), seriesOnChart);
            EXPECT_EQ(doc.Chart1.Tools().size(), toolsOnChart);
            if (tool) {
                EXPECT_TRUE(Holds(doc.Chart1.Tools(), tool));
                // The tool's picture was emptied before the undo, so a non-null picture proves the
                // repaint drew it again.
                EXPECT_FALSE(tool->Shown().isNull());
            }
            // The redo removes the entry again for the next round.
            doc.UndoStack().redo();
        }
    }
}

// The cell edit and the append are separate steps, so undoing both removes the appended entry's
// series and tool from the chart.
TEST(SectionCommands, AppendedEntryLeavesTheChartWhenUndone) {
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(400, 300));
    doc.ResetSection(Profile(1));
    doc.AppendEntry(EntryKind::Borehole);
    // Layers of its own, so that it has a picture to paint.
    doc.EditCell(1, 1, "5");
    const carotagedata& added = doc.Model().Boreholes.back();
    TLineSeries* series = SeriesOf(added);
    TChartImageTool* tool = ImageToolOf(added);
    ASSERT_NE(tool, nullptr);
    doc.Repaint(false);
    ASSERT_TRUE(Holds(doc.Chart1.Tools(), tool));

    // The first undo reverts the cell edit and the second the append.
    doc.UndoStack().undo();
    doc.UndoStack().undo();
    doc.Repaint(false);
    EXPECT_FALSE(Holds(doc.Chart1.Series(), series));
    EXPECT_FALSE(Holds(doc.Chart1.Tools(), tool));

    doc.UndoStack().redo();
    doc.UndoStack().redo();
    doc.Repaint(false);
    // Redo brings back the same series object, not a newly made one.
    EXPECT_EQ(SeriesOf(doc.Model().Boreholes.back()), series);
    EXPECT_TRUE(Holds(doc.Chart1.Series(), series));
    EXPECT_TRUE(Holds(doc.Chart1.Tools(), tool));
    EXPECT_FALSE(tool->Shown().isNull());
}

TEST(SectionCommands, TypingInOneBoxIsOneStep) {
    SectionDocument doc;
    doc.ResetSection(Profile(1));
    ChangedLog changed(doc);
    const carotagedata& typed = doc.Model().Boreholes[1];
    // Each keystroke must send exactly one Changed signal, even when it is merged into the open
    // step.
    const auto type = [&](double carotagedata::*field, const char* text) {
        doc.TypePosition(field, text);
        EXPECT_EQ(changed.Take().size(), 1u) << text;
    };
    // Five keystrokes in the same box of the same entry merge into one step. Undoing it returns
    // B2's position to 30.
    for (const char* text : {"1", "12", "12.", "12.2", "12.25"})
        type(&carotagedata::HorizontalPosition, text);
    EXPECT_EQ(typed.HorizontalPosition, 12.25);
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), "Edit position");
    doc.UndoStack().undo();
    EXPECT_EQ(typed.HorizontalPosition, 30);
    doc.UndoStack().redo();
    EXPECT_EQ(typed.HorizontalPosition, 12.25);
    changed.Take();

    // EndTyping closes the merging, so "13" in the same box opens a second step.
    doc.EndTyping();
    type(&carotagedata::HorizontalPosition, "13");
    EXPECT_EQ(doc.UndoStack().count(), 2);
    // The other box is a step of its own, and typing on in the first box after it another.
    type(&carotagedata::PositionFromSurface, "4");
    // "4,5" is read as 4.5, as the undo below shows, and it merges with "4".
    type(&carotagedata::PositionFromSurface, "4,5");
    EXPECT_EQ(doc.UndoStack().count(), 3);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), "Edit position from surface");
    // Going back to the first box after the other box opens a fourth step rather than reopening
    // the second.
    type(&carotagedata::HorizontalPosition, "14");
    EXPECT_EQ(doc.UndoStack().count(), 4);

    // The four undos trace back through 13 and 4.5, then 0, then 12.25, and finally 30.
    doc.UndoStack().undo();
    EXPECT_EQ(typed.HorizontalPosition, 13);
    EXPECT_EQ(typed.PositionFromSurface, 4.5);
    doc.UndoStack().undo();
    EXPECT_EQ(typed.PositionFromSurface, 0);
    doc.UndoStack().undo();
    EXPECT_EQ(typed.HorizontalPosition, 12.25);
    doc.UndoStack().undo();
    EXPECT_EQ(typed.HorizontalPosition, 30);
    EXPECT_FALSE(doc.IsModified());
}

// Moving to the next entry ends the merge. Undo reverts only entry 2 and leaves B2 at 1; GK keeps
// its 20.
TEST(SectionCommands, TypingInAnotherEntryIsAnotherStep) {
    SectionDocument doc;
    doc.ResetSection(Profile(1));
    doc.TypePosition(&carotagedata::HorizontalPosition, "1");
    doc.NextEntry();
    doc.TypePosition(&carotagedata::HorizontalPosition, "2");
    EXPECT_EQ(doc.UndoStack().count(), 2);
    doc.UndoStack().undo();
    EXPECT_EQ(doc.Model().Boreholes[1].HorizontalPosition, 1);
    EXPECT_EQ(doc.Model().Boreholes[2].HorizontalPosition, 20);
}

TEST(SectionCommands, TypingBackToTheStartLeavesNoStep) {
    SectionDocument doc;
    doc.ResetSection(Profile(1));
    ChangedLog changed(doc);
    const carotagedata& typed = doc.Model().Boreholes[1];
    doc.SetPercentOfAll(5); // a step below the typing stays on top
    // The last text restores the start value 30, so the merged typing step disappears.
    for (const char* text : {"3", "31", "3", "30"})
        doc.TypePosition(&carotagedata::HorizontalPosition, text);
    // Five signals: one for SetPercentOfAll and one for each of the four keystrokes.
    EXPECT_EQ(changed.Take().size(), 5u);
    EXPECT_EQ(typed.HorizontalPosition, 30);
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().index(), 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), "Set percent");

    doc.UndoStack().undo();
    EXPECT_EQ(typed.Percent, DefaultPercent);
    EXPECT_FALSE(doc.IsModified());
    // With an empty stack, typing away and back again leaves no step and keeps the section
    // unmodified.
    doc.TypePosition(&carotagedata::HorizontalPosition, "7");
    doc.TypePosition(&carotagedata::HorizontalPosition, "30");
    EXPECT_EQ(doc.UndoStack().count(), 0);
    EXPECT_FALSE(doc.IsModified());

    // The next keystroke starts a new step from where the typing stands.
    doc.TypePosition(&carotagedata::HorizontalPosition, "8");
    EXPECT_EQ(doc.UndoStack().count(), 1);
    doc.UndoStack().undo();
    EXPECT_EQ(typed.HorizontalPosition, 30);
}

// IsModified follows the undo stack's clean state. A successful save moves that state, and a
// recovery or reset changes it.
TEST(SectionCommands, CleanStateFollowsTheUndoStackAndTheFile) {
    TempFolder folder;
    SectionDocument doc;
    doc.ResetSection(Profile(1));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.UndoStack().count(), 0);

    // B2 has two layers, so this step gives it three, as the reopened file confirms below.
    doc.InsertLayer(0);
    EXPECT_TRUE(doc.IsModified());
    doc.UndoStack().undo();
    EXPECT_FALSE(doc.IsModified());
    doc.UndoStack().redo();
    EXPECT_TRUE(doc.IsModified());

    // A save that fails leaves the section modified and its name as it was.
    EXPECT_TRUE(doc.WriteProjectFile(folder / "missing/profile.crt"));
    EXPECT_TRUE(doc.IsModified());
    // The section was never saved, so it still has no path.
    EXPECT_EQ(doc.ProjectPath(), "");

    const std::string path = folder / "profile.crt";
    ASSERT_FALSE(doc.WriteProjectFile(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ProjectPath(), path);
    doc.UndoStack().undo(); // back before what was saved
    EXPECT_TRUE(doc.IsModified());
    doc.UndoStack().redo();
    EXPECT_FALSE(doc.IsModified());

    SectionDocument opened;
    ASSERT_FALSE(opened.ReadProjectFile(path));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(opened.ProjectPath(), path);
    EXPECT_EQ(opened.Model().Boreholes[1].LayerCount(), 3u);

    // After a recovery the section counts as modified and unnamed, so no undo or redo reaches the
    // saved state.
    doc.MarkRecovered();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.ProjectPath(), "");
    doc.UndoStack().undo(); // no state of the stack is the one saved any more
    EXPECT_TRUE(doc.IsModified());

    // A reset empties the undo stack and makes the new section unmodified.
    doc.ResetSection(Profile(0));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.UndoStack().count(), 0);
}

} // namespace
