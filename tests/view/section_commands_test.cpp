// Undo steps of the section document: every edit, undone and redone, and the edits refused.
#include "../files/temp_folder.h"
#include "section_fixture.h"
#include "view/chart_objects.h"
#include "view/section_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

using namespace kalvero;
using namespace kalvero::undotest;

namespace {

// The table row of every start: not the first, so that a step that forgets it shows.
constexpr int StartRow = 2;

// Moves the selection away, as the user may between an edit and its undo.
void Wander(SectionDocument& doc) {
    doc.SetCurrentRow(9);
    if (doc.Model().CurrentBorehole > 0) {
        while (doc.Model().CurrentBorehole > 0)
            doc.PreviousEntry();
    } else {
        while (doc.Model().CurrentBorehole + 1 < static_cast<int32_t>(doc.Model().Boreholes.size()))
            doc.NextEntry();
    }
}

// Every entry in the section has chart objects of its own, by its kind.
void ExpectChartObjects(const SectionDocument& doc) {
    std::set<const void*> seen;
    for (const carotagedata& e : doc.Model().Boreholes) {
        EXPECT_NE(SeriesOf(e), nullptr) << e.Name;
        EXPECT_EQ(ImageToolOf(e) != nullptr, !e.IsCarotage()) << e.Name;
        EXPECT_TRUE(seen.insert(SeriesOf(e)).second) << e.Name << " shares its series";
    }
}

using Action = std::function<void(SectionDocument&)>;

struct CommandCase {
    std::string Name;
    Section Start;
    Action Act;
    Section Expected;
    std::string Text;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.Name;
}

Section Exchanged(std::vector<int32_t> c0, std::vector<int32_t> p0, std::vector<int32_t> c1,
                  std::vector<int32_t> p1) {
    return With(Profile(1), [&](Section& s) {
        s.Boreholes[0].C = std::move(c0);
        s.Boreholes[0].P = std::move(p0);
        s.Boreholes[1].C = std::move(c1);
        s.Boreholes[1].P = std::move(p1);
    });
}

const Fill Source{1, Red}, Replacement{5, Yellow};

std::vector<CommandCase> CommandCases() {
    const Section start = Profile(1);
    const auto newEntry = [](int32_t kind) {
        carotagedata e;
        e.Kind = kind;
        e.Percent = DefaultPercent;
        e.H = e.Z = {0};
        e.C = e.P = {0};
        return e;
    };
    return {
        {"AppendBorehole", start, [](auto& doc) { doc.AppendEntry(EntryKind::Borehole); },
         With(Profile(5), [&](Section& s) { s.Boreholes.push_back(newEntry(BoreholeKind)); }),
         "Add borehole"},
        {"AppendCurve", start, [](auto& doc) { doc.AppendEntry(EntryKind::Carotage); },
         With(Profile(5), [&](Section& s) { s.Boreholes.push_back(newEntry(0)); }), "Add curve"},
        {"RemoveMiddleBorehole", start, [](auto& doc) { EXPECT_TRUE(doc.RemoveCurrentEntry()); },
         Pick(start, {0, 2, 3, 4}, 1), "Remove borehole"},
        {"RemoveMiddleCurve", Profile(3), [](auto& doc) { EXPECT_TRUE(doc.RemoveCurrentEntry()); },
         Pick(start, {0, 1, 2, 4}, 3), "Remove curve"},
        {"RemoveLastEntry", Profile(4), [](auto& doc) { EXPECT_TRUE(doc.RemoveCurrentEntry()); },
         Pick(start, {0, 1, 2, 3}, 3), "Remove curve"},
        {"Sort", start, [](auto& doc) { doc.SortByPosition(); }, Pick(start, {0, 2, 3, 1, 4}, 1),
         "Sort boreholes"},
        {"InsertLayer", start, [](auto& doc) { EXPECT_TRUE(doc.InsertLayer(0)); },
         With(start,
              [](Section& s) {
                  s.Boreholes[1].H = {4, 0, 6};
                  s.Boreholes[1].Z = {4, 4, 10};
                  s.Boreholes[1].C = {Red, Red, Blue};
                  s.Boreholes[1].P = {1, 1, 3};
              }),
         "Add layer"},
        {"DeleteLayer", Profile(0), [](auto& doc) { EXPECT_TRUE(doc.DeleteLayer(1)); },
         With(Profile(0),
              [](Section& s) {
                  s.Boreholes[0].H = {2, 5};
                  s.Boreholes[0].Z = {2, 7};
                  s.Boreholes[0].C = {Red, Red};
                  s.Boreholes[0].P = {1, 2};
              }),
         "Remove layer"},
        {"EditThickness", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(1, 2, "4"), CellEdit::Stored); },
         With(Profile(0),
              [](Section& s) {
                  s.Boreholes[0].H = {2, 4, 5};
                  s.Boreholes[0].Z = {2, 6, 11};
              }),
         "Edit thickness"},
        {"EditBottomDepth", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(2, 2, "7,5"), CellEdit::Stored); },
         With(Profile(0),
              [](Section& s) {
                  s.Boreholes[0].H = {2, 5.5, 2.5};
                  s.Boreholes[0].Z = {2, 7.5, 10};
              }),
         "Edit bottom depth"},
        {"TypePosition", start,
         [](auto& doc) { doc.TypePosition(&carotagedata::HorizontalPosition, "12,5"); },
         With(start, [](Section& s) { s.Boreholes[1].HorizontalPosition = 12.5; }),
         "Edit position"},
        {"TypePositionFromSurface", start,
         [](auto& doc) { doc.TypePosition(&carotagedata::PositionFromSurface, "3"); },
         With(start, [](Section& s) { s.Boreholes[1].PositionFromSurface = 3; }),
         "Edit position from surface"},
        {"SetLayerFill", start,
         [](auto& doc) {
             EXPECT_TRUE(doc.SetLayerFill(1, {4, Green}));
         },
         With(start,
              [](Section& s) {
                  s.Boreholes[1].C = {Red, Green};
                  s.Boreholes[1].P = {1, 4};
              }),
         "Change fill"},
        {"ExchangeFills", start,
         [](auto& doc) {
             EXPECT_EQ(doc.ExchangeFills(Source, Replacement, ExchangeKind::PatternAndColor), 2);
         },
         Exchanged({Yellow, Green, Red}, {5, 1, 2}, {Yellow, Blue}, {5, 3}), "Exchange fills"},
        {"ExchangePatterns", start,
         [](auto& doc) {
             EXPECT_EQ(doc.ExchangeFills(Source, Replacement, ExchangeKind::Pattern), 3);
         },
         Exchanged({Red, Green, Red}, {5, 5, 2}, {Red, Blue}, {5, 3}), "Exchange patterns"},
        {"ExchangeColours", start,
         [](auto& doc) {
             EXPECT_EQ(doc.ExchangeFills(Source, Replacement, ExchangeKind::Color), 2);
         },
         Exchanged({Yellow, Green, Red}, {1, 1, 2}, {Yellow, Blue}, {1, 3}), "Exchange colours"},
        // One entry has the percent already: the step must still put back the others'.
        {"SetPercentOfAll", With(start, [](Section& s) { s.Boreholes[3].Percent = 5; }),
         [](auto& doc) { doc.SetPercentOfAll(5); },
         With(start,
              [](Section& s) {
                  for (carotagedata& e : s.Boreholes)
                      e.Percent = 5;
              }),
         "Set percent"},
        // GK moves its group (GK and PS) to group 2; KS, already there, keeps its settings.
        {"CarotageSettingsMoveAGroup", Profile(2),
         [](auto& doc) {
             doc.ApplyCarotageSettings({true, 2, Blue, 2});
         },
         With(Profile(2),
              [](Section& s) {
                  for (size_t i : {2, 3}) {
                      s.Boreholes[i].Logarithmic = true;
                      s.Boreholes[i].NormType = 2;
                      s.Boreholes[i].CurveColor = Blue;
                      s.Boreholes[i].DataIndex = 2;
                  }
              }),
         "Carotage settings"},
        {"ImportCarotage", Profile(3),
         [](auto& doc) {
             TempFolder folder;
             const std::string path =
                 folder.Write("ps.txt", "DEPT PS\nm mV\n100,5 13\n101 14.5\n\n102 15 9\n");
             EXPECT_FALSE(doc.ImportCarotage(path));
         },
         With(Profile(3),
              [](Section& s) {
                  s.Boreholes[3].Points = {{100.5, 13}, {101, 14.5}, {102, 15}};
              }),
         "Import points"},
    };
}

class SectionCommandsTable : public testing::TestWithParam<CommandCase> {};

TEST_P(SectionCommandsTable, DoUndoRedo) {
    const CommandCase& c = GetParam();
    SectionDocument doc;
    doc.ResetSection(c.Start);
    doc.SetCurrentRow(StartRow);
    ChangedLog changed(doc);
    const int steps = doc.UndoStack().count();

    c.Act(doc);
    EXPECT_EQ(DataOf(doc.Model()), DataOf(c.Expected));
    ASSERT_EQ(doc.UndoStack().count(), steps + 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), c.Text);
    EXPECT_EQ(changed.Take().size(), 1u);
    ExpectChartObjects(doc);
    const auto after = SelectionOf(doc);

    // Twice: a step must survive being undone and redone.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Wander(doc);
        changed.Take();
        doc.UndoStack().undo();
        EXPECT_EQ(DataOf(doc.Model()), DataOf(c.Start));
        EXPECT_EQ(SelectionOf(doc), std::make_pair(c.Start.CurrentBorehole, StartRow));
        EXPECT_EQ(changed.Take(), std::vector<unsigned>{RefreshAll});
        ExpectChartObjects(doc);

        Wander(doc);
        changed.Take();
        doc.UndoStack().redo();
        EXPECT_EQ(DataOf(doc.Model()), DataOf(c.Expected));
        EXPECT_EQ(SelectionOf(doc), after);
        EXPECT_EQ(changed.Take(), std::vector<unsigned>{RefreshAll});
        ExpectChartObjects(doc);
    }
    EXPECT_EQ(doc.UndoStack().count(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(SectionCommands, SectionCommandsTable, testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return info.param.Name; });

struct RefusedCase {
    std::string Name;
    Section Start;
    Action Act;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

std::vector<RefusedCase> RefusedCases() {
    const auto typePosition = [](const char* text) {
        return [text](SectionDocument& doc) {
            doc.TypePosition(&carotagedata::HorizontalPosition, text);
        };
    };
    return {
        {"RemoveTheOnlyEntry", SectionBuilder().Borehole("B1", 10, 0, {{4, Red, 1}}).Build(),
         [](auto& doc) { EXPECT_FALSE(doc.RemoveCurrentEntry()); }},
        {"DeleteTheOnlyLayer",
         SectionBuilder()
             .Borehole("B1", 10, 0, {{4, Red, 1}})
             .Borehole("B2", 20, 0, {{4, Red, 1}, {2, Red, 1}})
             .Build(),
         [](auto& doc) { EXPECT_FALSE(doc.DeleteLayer(0)); }},
        {"InsertPastTheLastLayer", Profile(1), [](auto& doc) { EXPECT_FALSE(doc.InsertLayer(2)); }},
        {"BottomDepthBelowTheNext", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(2, 2, "11"), CellEdit::Refused); }},
        {"BottomDepthOnThePrevious", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(2, 2, "2"), CellEdit::Refused); }},
        {"UnreadableThickness", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(1, 1, "4 m"), CellEdit::Refused); }},
        {"ThicknessPastTheLastLayer", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(1, 4, "4"), CellEdit::Refused); }},
        {"ThicknessOfACurve", Profile(2),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(1, 1, "4"), CellEdit::Refused); }},
        // The table writes the number anew, but the section does not change.
        {"SameThickness", Profile(0),
         [](auto& doc) { EXPECT_EQ(doc.EditCell(1, 1, "2,0"), CellEdit::Stored); }},
        {"ExchangeMatchingNothing", Profile(1),
         [](auto& doc) {
             EXPECT_EQ(doc.ExchangeFills({7, Red}, Replacement, ExchangeKind::PatternAndColor), 0);
             EXPECT_EQ(doc.ExchangeFills({9, Red}, Replacement, ExchangeKind::Pattern), 0);
             EXPECT_EQ(doc.ExchangeFills({1, Blue}, Replacement, ExchangeKind::Color), 0);
         }},
        {"SortASortedSection", With(Profile(1), [](Section& s) { s.SortByPosition(); }),
         [](auto& doc) { doc.SortByPosition(); }},
        {"SortEqualPositions",
         SectionBuilder()
             .Borehole("B1", 10, 0, {{4, Red, 1}})
             .Borehole("B2", 10, 0, {{3, Red, 1}})
             .Build(),
         [](auto& doc) { doc.SortByPosition(); }},
        {"UnreadablePosition", Profile(1), typePosition("1x2")},
        {"EmptyPosition", Profile(1), typePosition("")},
        {"SamePosition", Profile(1), typePosition("30,0")},
        {"SameFill", Profile(1),
         [](auto& doc) {
             EXPECT_FALSE(doc.SetLayerFill(0, {1, Red}));
         }},
        {"FillOfACurve", Profile(2),
         [](auto& doc) {
             EXPECT_FALSE(doc.SetLayerFill(0, {4, Green}));
         }},
        {"SamePercent", Profile(1), [](auto& doc) { doc.SetPercentOfAll(7); }},
        // KS is alone in its group.
        {"SameCarotageSettings", Profile(4),
         [](auto& doc) {
             doc.ApplyCarotageSettings({true, 2, Green, 2});
         }},
        {"ImportAMissingFile", Profile(3),
         [](auto& doc) {
             TempFolder folder;
             EXPECT_TRUE(doc.ImportCarotage(folder / "missing.txt"));
         }},
        {"ImportTheSamePoints", Profile(3),
         [](auto& doc) {
             TempFolder folder;
             EXPECT_FALSE(doc.ImportCarotage(folder.Write("ps.txt", "0 50\n2 70\n")));
         }},
    };
}

class SectionCommandsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(SectionCommandsRefused, PushNothing) {
    const RefusedCase& c = GetParam();
    SectionDocument doc;
    doc.ResetSection(c.Start);
    doc.SetCurrentRow(StartRow);
    doc.SetPercentOfAll(7); // a step below, which a refused command must leave on top
    const SectionData before = DataOf(doc.Model());

    c.Act(doc);
    EXPECT_EQ(DataOf(doc.Model()), before);
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().index(), 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), "Set percent");
    EXPECT_EQ(SelectionOf(doc), std::make_pair(c.Start.CurrentBorehole, StartRow));
}

INSTANTIATE_TEST_SUITE_P(SectionCommands, SectionCommandsRefused, testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return info.param.Name; });

} // namespace
