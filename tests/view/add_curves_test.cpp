// Curves brought in from a file: added together as one step, in new groups, told apart by colour.
#include "section_fixture.h"
#include "view/chart_objects.h"

namespace kalvero::undotest {
namespace {

TEST(SectionCommandsAddCurves, OneStepInNewGroups) {
    struct Case {
        bool oneGroup;
        std::vector<int32_t> groups; // of the added curves, in order
    };
    for (const Case& c : {Case{true, {3, 3, 3}}, Case{false, {3, 4, 5}}}) {
        SCOPED_TRACE(c.oneGroup);
        SectionDocument doc;
        doc.ResetSection(SectionBuilder()
                             .Borehole("BH1", 10, 0, {{5, Red, 0}})
                             .Curve("GR", 20, 0, {{0, 1}, {1, 2}}, {false, 0, Red, 2})
                             .Current(0)
                             .Build());
        const Section before = doc.Model();
        doc.AddCurves({{"GR", {{0, 5}, {1, MissingValue}}}, {"RT", {{0, 7}}}, {"SP", {}}}, 55,
                      c.oneGroup);
        ASSERT_EQ(doc.Model().Boreholes.size(), 5u);
        EXPECT_EQ(doc.UndoStack().count(), 1);
        EXPECT_EQ(doc.UndoStack().undoText(), "Add curves");
        EXPECT_EQ(doc.Model().CurrentBorehole, 4);
        std::vector<int32_t> groups, colours;
        for (size_t i = 2; i < 5; ++i) {
            const carotagedata& e = doc.Model().Boreholes[i];
            EXPECT_TRUE(e.IsCarotage());
            EXPECT_EQ(e.HorizontalPosition, 55);
            EXPECT_NE(SeriesOf(e), nullptr);
            groups.push_back(e.DataIndex);
            colours.push_back(e.CurveColor);
        }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(colours, (std::vector<int32_t>{CurveColors[0], CurveColors[1], CurveColors[2]}));
        EXPECT_EQ(doc.Model().Boreholes[2].Name, "GR");
        EXPECT_EQ(doc.Model().Boreholes[2].Points, (arofcomplexM{{0, 5}, {1, MissingValue}}));

        doc.UndoStack().undo();
        EXPECT_EQ(DataOf(doc.Model()), DataOf(before));
        EXPECT_EQ(doc.Model().CurrentBorehole, 0);
        doc.UndoStack().redo();
        EXPECT_EQ(doc.Model().Boreholes.size(), 5u);
        EXPECT_EQ(doc.Model().Boreholes[3].Name, "RT");
    }
}

TEST(SectionCommandsAddCurves, ReplacingPointsIsOneStepAndTheSamePointsNone) {
    SectionDocument doc;
    doc.ResetSection(
        SectionBuilder().Curve("GR", 20, 0, {{0, 1}, {1, 2}}, {false, 0, Red, 0}).Build());
    doc.ReplaceCurrentPoints({{0, 1}, {1, 2}}, "Import points");
    EXPECT_EQ(doc.UndoStack().count(), 0);
    doc.ReplaceCurrentPoints({{5, 9}}, "Import points");
    EXPECT_EQ(doc.Model().Current().Points, (arofcomplexM{{5, 9}}));
    doc.UndoStack().undo();
    EXPECT_EQ(doc.Model().Current().Points, (arofcomplexM{{0, 1}, {1, 2}}));
    doc.AddCurves({}, 0, true);
    EXPECT_EQ(doc.UndoStack().count(), 1) << "nothing to add, nothing pushed";
}

} // namespace
} // namespace kalvero::undotest
