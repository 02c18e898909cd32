// Undo steps of markers and horizons: every edit undone and redone, the edits refused, a drag of
// a tick as one step, and markers travelling with their entries through the other steps.
#include "model/carotage_settings.h"
#include "model/markers.h"
#include "section_fixture.h"
#include "view/section_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

using namespace kalvero;
using namespace kalvero::undotest;

namespace {

constexpr int StartRow = 2;

// Only the name, line colour and fill pattern are set, so two calls with the same arguments give
// equal horizons; the expected sections below rely on this when they compare with the document's
// own.
Horizon Line(std::string name, int32_t colour, int32_t fillPattern = -1) {
    Horizon h;
    h.Name = std::move(name);
    h.LineColor = colour;
    h.FillPattern = fillPattern;
    return h;
}

// The profile with two horizons: Top in B1, B2 and GK, Base in B1 alone; flattened on Top.
Section Correlated(int32_t current) {
    // Markers name their horizon, so Top carries fill pattern 3 and Base the default of -1;
    // entries past the third hold no markers.
    return With(Profile(current), [](Section& s) {
        s.Horizons = {Line("Top", Red, 3), Line("Base", Blue)};
        s.Boreholes[0].Markers = {{"Top", 1}, {"Base", 6}};
        s.Boreholes[1].Markers = {{"Top", 2}};
        s.Boreholes[2].Markers = {{"Top", 0.5}};
        s.FlattenOn = "Top";
    });
}

using Action = std::function<void(SectionDocument&)>;

// Expected leaves the current entry as the start has it; CurrentAfter is written into it at
// compare time, and Text is the undo step's label.
struct MarkerCase {
    std::string Name;
    Action Act;
    Section Expected;
    std::string Text;
    int32_t CurrentAfter;
};

// Lets the test framework print a failing case by its name.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.Name;
}

// Every expected section starts from Correlated(1), the same section the table test opens, so each
// case states only its own change.
Section Edited(const std::function<void(Section&)>& edit) {
    return With(Correlated(1), edit);
}

std::vector<MarkerCase> MarkerCases() {
    // Differs from Base in every field, so the style case shows that each one is taken.
    Horizon restyled = Line("Base", Green, 7);
    restyled.Style = 2;
    restyled.Width = 4;
    restyled.FillColor = Yellow;
    restyled.Span = false;
    return {
        // A marker of a new name in another entry than the current one: a default horizon
        // appended, and the entry current.
        {"AddMarkerOfANewHorizon", [](auto& doc) { EXPECT_TRUE(doc.AddMarker(3, "Water", 4.5)); },
         Edited([](Section& s) {
             // Entry 3 held no markers, so Water is its only one; the default horizon is made from
             // the horizons as they stood before it.
             s.Boreholes[3].Markers = {{"Water", 4.5}};
             s.Horizons.push_back(DefaultHorizon(s.Horizons, "Water"));
         }),
         "Add marker", 3},
        {"AddMarkerOfAKnownHorizon", [](auto& doc) { EXPECT_TRUE(doc.AddMarker(1, "Base", 7)); },
         Edited([](Section& s) {
             // Base is already a horizon, so only the marker is appended and the horizon list
             // stays as it was.
             s.Boreholes[1].Markers.push_back({"Base", 7});
         }),
         "Add marker", 1},
        {"AddMarkerMovesTheOneHeld", [](auto& doc) { EXPECT_TRUE(doc.AddMarker(0, "Top", 1.5)); },
         Edited([](Section& s) { s.Boreholes[0].Markers[0].Depth = 1.5; }), "Move marker", 0},
        // The horizon line stays when its last marker goes.
        {"RemoveMarker", [](auto& doc) { EXPECT_TRUE(doc.RemoveMarker(0, "Base")); },
         Edited([](Section& s) {
             s.Boreholes[0].Markers = {{"Top", 1}};
         }),
         "Remove marker", 0},
        {"RenameMarkerToANewHorizon",
         [](auto& doc) { EXPECT_TRUE(doc.RenameMarker(0, 1, "Water")); }, Edited([](Section& s) {
             // Marker 1 of entry 0 is Base at 6.
             s.Boreholes[0].Markers[1].Name = "Water";
             s.Horizons.push_back(DefaultHorizon(s.Horizons, "Water"));
         }),
         "Rename marker", 0},
        {"EditMarkerDepth",
         [](auto& doc) { EXPECT_EQ(doc.EditMarkerDepth(0, 1, "6,25"), CellEdit::Stored); },
         Edited([](Section& s) { s.Boreholes[0].Markers[1].Depth = 6.25; }), "Edit marker depth",
         0},
        {"DragIsOneStep",
         [](auto& doc) {
             // Four moves of one tick before the drag ends: only the last depth, 4, is kept, in a
             // single step.
             for (double depth : {2.5, 3.0, 3.5, 4.0})
                 doc.DragMarker(1, "Top", depth);
             doc.EndMarkerDrag();
         },
         Edited([](Section& s) { s.Boreholes[1].Markers[0].Depth = 4; }), "Move marker Top", 1},
        {"AddHorizon", [](auto& doc) { EXPECT_TRUE(doc.AddHorizon(Line("Coal", Yellow, 2))); },
         Edited([](Section& s) { s.Horizons.push_back(Line("Coal", Yellow, 2)); }), "Add horizon",
         1},
        // The name in the style is not taken.
        {"SetHorizonStyle",
         [restyled](auto& doc) {
             // The style is given another name; the expected section keeps Base, so a name taken
             // from the style would fail the compare.
             Horizon style = restyled;
             style.Name = "Other";
             EXPECT_TRUE(doc.SetHorizonStyle(1, style));
         },
         Edited([restyled](Section& s) { s.Horizons[1] = restyled; }), "Horizon style", 1},
        {"RenameHorizonRenamesMarkersAndFlattening",
         [](auto& doc) { EXPECT_TRUE(doc.RenameHorizon(0, "Top A")); }, Edited([](Section& s) {
             s.Horizons[0].Name = "Top A";
             // Marker 0 of entries 0, 1 and 2 is Top in each.
             for (size_t i : {0, 1, 2})
                 s.Boreholes[i].Markers[0].Name = "Top A";
             s.FlattenOn = "Top A";
         }),
         "Rename horizon", 1},
        {"DeleteHorizonRemovesMarkersAndFlattening",
         [](auto& doc) { EXPECT_TRUE(doc.DeleteHorizon(0)); }, Edited([](Section& s) {
             s.Horizons.erase(s.Horizons.begin());
             // Only Base is left in entry 0 and entries 1 and 2 lose their one marker; the
             // flattening goes with its horizon.
             s.Boreholes[0].Markers = {{"Base", 6}};
             s.Boreholes[1].Markers.clear();
             s.Boreholes[2].Markers.clear();
             s.FlattenOn.clear();
         }),
         "Delete horizon", 1},
        {"MoveHorizonUp", [](auto& doc) { EXPECT_TRUE(doc.MoveHorizon(1, -1)); },
         Edited([](Section& s) { std::swap(s.Horizons[0], s.Horizons[1]); }), "Move horizon up", 1},
        {"MoveHorizonDown", [](auto& doc) { EXPECT_TRUE(doc.MoveHorizon(0, 1)); },
         Edited([](Section& s) { std::swap(s.Horizons[0], s.Horizons[1]); }), "Move horizon down",
         1},
        {"FlattenOnAnother", [](auto& doc) { EXPECT_TRUE(doc.SetFlatten("Base")); },
         Edited([](Section& s) { s.FlattenOn = "Base"; }), "Flatten on Base", 1},
        {"FlattenOnNone", [](auto& doc) { EXPECT_TRUE(doc.SetFlatten("")); },
         Edited([](Section& s) { s.FlattenOn.clear(); }), "Flatten on none", 1},
    };
}

class MarkerCommandsTable : public testing::TestWithParam<MarkerCase> {};

// Each case runs once, then is undone and redone twice, checking the data, the selection and the
// refreshes reported each time.
TEST_P(MarkerCommandsTable, DoUndoRedo) {
    const MarkerCase& c = GetParam();
    const Section start = Correlated(1);
    SectionDocument doc;
    doc.ResetSection(start);
    doc.SetCurrentRow(StartRow);
    // Started after the row is set, so it logs only what the step and the undo and redo report;
    // Take hands over what it has logged since the last Take.
    ChangedLog changed(doc);

    c.Act(doc);
    EXPECT_EQ(DataOf(doc.Model()),
              DataOf(With(c.Expected, [&](Section& s) { s.CurrentBorehole = c.CurrentAfter; })));
    ASSERT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), c.Text);
    // Every refresh the step reports includes markers.
    for (unsigned refresh : changed.Take())
        EXPECT_TRUE(refresh & RefreshMarkers) << refresh;
    // The selection after the step is what each redo must bring back: the start row if entry 1
    // stays current, otherwise row 1 of the new entry.
    const auto after = SelectionOf(doc);
    EXPECT_EQ(after.second, c.CurrentAfter == 1 ? StartRow : 1);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The selection is moved away first, so that undo must restore entry 1 and StartRow
        // itself.
        doc.NextEntry();
        doc.SetCurrentRow(9);
        // Drops what those moves logged, so that only the undo's reports are compared.
        changed.Take();
        doc.UndoStack().undo();
        EXPECT_EQ(DataOf(doc.Model()), DataOf(start));
        EXPECT_EQ(SelectionOf(doc), std::make_pair(1, StartRow));
        // An undo reports a single full refresh, not just markers.
        EXPECT_EQ(changed.Take(), std::vector<unsigned>{RefreshAll});

        // Moved again, so that the redo must restore the selection after the step.
        doc.NextEntry();
        changed.Take();
        doc.UndoStack().redo();
        EXPECT_EQ(DataOf(doc.Model()), DataOf(With(c.Expected, [&](Section& s) {
                      s.CurrentBorehole = c.CurrentAfter;
                  })));
        EXPECT_EQ(SelectionOf(doc), after);
        EXPECT_EQ(changed.Take(), std::vector<unsigned>{RefreshAll});
    }
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(MarkerCommands, MarkerCommandsTable, testing::ValuesIn(MarkerCases()),
                         [](const auto& info) { return info.param.Name; });

struct RefusedCase {
    std::string Name;
    Action Act;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

std::vector<RefusedCase> RefusedCases() {
    // Wraps a command that reports success, expecting it to report failure.
    const auto refused = [](std::string name, std::function<bool(SectionDocument&)> act) {
        return RefusedCase{std::move(name),
                           [act](SectionDocument& doc) { EXPECT_FALSE(act(doc)); }};
    };
    // Edits the depth of marker 1 of entry 0, Base at 6; SameDepth expects Stored, yet PushNothing
    // still demands no step and unchanged data.
    const auto depth = [](std::string name, const char* text, CellEdit expected) {
        return RefusedCase{std::move(name), [text, expected](SectionDocument& doc) {
                               EXPECT_EQ(doc.EditMarkerDepth(0, 1, text), expected);
                           }};
    };
    return {
        refused("AddMarkerToNoEntry", [](auto& doc) { return doc.AddMarker(5, "Top", 1); }),
        refused("AddMarkerWithoutName", [](auto& doc) { return doc.AddMarker(0, "", 1); }),
        // A tab or a line end would break the line of the side file.
        refused("AddMarkerNameWithTab", [](auto& doc) { return doc.AddMarker(0, "A\tB", 1); }),
        refused("AddMarkerNameWithLineEnd", [](auto& doc) { return doc.AddMarker(0, "A\r\n", 1); }),
        refused("AddMarkerAtNoDepth", [](auto& doc) { return doc.AddMarker(0, "Top", NAN); }),
        refused("AddMarkerAtInfinity", [](auto& doc) { return doc.AddMarker(0, "Top", INFINITY); }),
        refused("AddMarkerWhereItIs", [](auto& doc) { return doc.AddMarker(0, "Top", 1); }),
        refused("RemoveAMarkerNotHeld", [](auto& doc) { return doc.RemoveMarker(1, "Base"); }),
        refused("RemoveFromNoEntry", [](auto& doc) { return doc.RemoveMarker(9, "Top"); }),
        refused("RenameMarkerToOneHeld", [](auto& doc) { return doc.RenameMarker(0, 1, "Top"); }),
        refused("RenameMarkerToItsName", [](auto& doc) { return doc.RenameMarker(0, 1, "Base"); }),
        refused("RenameNoMarker", [](auto& doc) { return doc.RenameMarker(1, 1, "Base"); }),
        refused("RenameMarkerToNoName", [](auto& doc) { return doc.RenameMarker(0, 0, ""); }),
        depth("UnreadableDepth", "6 m", CellEdit::Refused),
        depth("EmptyDepth", "", CellEdit::Refused),
        depth("NegativeDepth", "-1", CellEdit::Refused),
        depth("DepthPastTheBound", "10000,5", CellEdit::Refused),
        depth("SameDepth", "6,0", CellEdit::Stored),
        {"DepthOfNoMarker",
         [](auto& doc) { EXPECT_EQ(doc.EditMarkerDepth(2, 1, "3"), CellEdit::Refused); }},
        refused("AddHorizonTaken", [](auto& doc) { return doc.AddHorizon(Line("Base", Red)); }),
        refused("AddHorizonWithoutName", [](auto& doc) { return doc.AddHorizon(Line("", Red)); }),
        refused("SameStyle",
                [](auto& doc) { return doc.SetHorizonStyle(0, doc.Model().Horizons[0]); }),
        refused("StyleOfNoHorizon", [](auto& doc) { return doc.SetHorizonStyle(2, Line("X", 0)); }),
        refused("RenameHorizonToATakenName",
                [](auto& doc) { return doc.RenameHorizon(0, "Base"); }),
        refused("RenameHorizonToItsName", [](auto& doc) { return doc.RenameHorizon(0, "Top"); }),
        refused("RenameHorizonToNoName", [](auto& doc) { return doc.RenameHorizon(0, ""); }),
        refused("RenameNoHorizon", [](auto& doc) { return doc.RenameHorizon(2, "New"); }),
        refused("DeleteNoHorizon", [](auto& doc) { return doc.DeleteHorizon(2); }),
        refused("MoveTheTopUp", [](auto& doc) { return doc.MoveHorizon(0, -1); }),
        refused("MoveTheBottomDown", [](auto& doc) { return doc.MoveHorizon(1, 1); }),
        refused("MoveFarPastTheEnd", [](auto& doc) { return doc.MoveHorizon(0, 1 << 30); }),
        refused("MoveByNothing", [](auto& doc) { return doc.MoveHorizon(0, 0); }),
        refused("FlattenOnAnUnknownHorizon", [](auto& doc) { return doc.SetFlatten("Water"); }),
        refused("FlattenOnTheSame", [](auto& doc) { return doc.SetFlatten("Top"); }),
    };
}

class MarkerCommandsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(MarkerCommandsRefused, PushNothing) {
    const RefusedCase& c = GetParam();
    SectionDocument doc;
    doc.ResetSection(Correlated(1));
    doc.SetCurrentRow(StartRow);
    // The refused command must neither push a step nor replace or merge with this one, which the
    // count of 1 and the label check.
    doc.SetPercentOfAll(7); // a step below, which a refused command must leave on top
    const SectionData before = DataOf(doc.Model());

    c.Act(doc);
    EXPECT_EQ(DataOf(doc.Model()), before);
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().undoText().toStdString(), "Set percent");
    // A refused command leaves the selection where it was.
    EXPECT_EQ(SelectionOf(doc), std::make_pair(1, StartRow));
}

INSTANTIATE_TEST_SUITE_P(MarkerCommands, MarkerCommandsRefused, testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return info.param.Name; });

TEST(MarkerCommands, DragsMergeOnlyWithinOneDragOfOneTick) {
    SectionDocument doc;
    // Entry 0 is current from the start.
    doc.ResetSection(Correlated(0));
    // Top moves from 1 to 2 and then 3 in one drag: one step.
    doc.DragMarker(0, "Top", 2);
    doc.DragMarker(0, "Top", 3);
    doc.EndMarkerDrag();
    // After EndMarkerDrag the same tick starts a new step.
    doc.DragMarker(0, "Top", 4);  // a second drag
    doc.DragMarker(0, "Base", 7); // another tick within it
    // Entry 1 holds no Base, so the drag adds one; this is the fourth step.
    doc.DragMarker(1, "Base", 8); // another entry, which gains the marker
    EXPECT_EQ(doc.UndoStack().count(), 4);
    // The added marker goes after the Top that entry 1 already held.
    EXPECT_EQ(doc.Model().Boreholes[1].Markers, (std::vector<Marker>{{"Top", 2}, {"Base", 8}}));
    // Three undos leave only the first drag, Top at 3.
    doc.UndoStack().undo();
    doc.UndoStack().undo();
    doc.UndoStack().undo();
    EXPECT_EQ(doc.Model().Boreholes[0].Markers, (std::vector<Marker>{{"Top", 3}, {"Base", 6}}));

    // Dragged back to where it started: no step is left.
    doc.EndMarkerDrag();
    doc.DragMarker(0, "Top", 5);
    // Pushing a step here drops the three undone steps, as any push does; back at 3, the drag's
    // own step is then removed, leaving only the first drag.
    doc.DragMarker(0, "Top", 3);
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().index(), 1);

    // A drag that adds the marker is one step with the horizon it creates.
    doc.EndMarkerDrag();
    // Entry 4 holds no markers and Coal is no horizon, so the first move adds both; the second
    // move merges into that step.
    doc.DragMarker(4, "Coal", 1);
    doc.DragMarker(4, "Coal", 1.5);
    EXPECT_EQ(doc.UndoStack().count(), 2);
    EXPECT_EQ(doc.Model().Horizons.back().Name, "Coal");
    doc.UndoStack().undo();
    // One undo takes out the marker and the new horizon together, back to the first drag's result.
    EXPECT_EQ(DataOf(doc.Model()),
              DataOf(With(Correlated(0), [](Section& s) { s.Boreholes[0].Markers[0].Depth = 3; })));
}

// Each entry's markers by its name.
std::map<std::string, std::vector<Marker>> MarkersByEntry(const Section& s) {
    // Keyed by name, so entries are matched whatever order the sort leaves them in.
    std::map<std::string, std::vector<Marker>> markers;
    for (const carotagedata& e : s.Boreholes)
        markers[e.Name] = e.Markers;
    return markers;
}

TEST(MarkerCommands, MarkersTravelWithTheirEntries) {
    const std::map<std::string, std::vector<Marker>> expected = MarkersByEntry(Correlated(1));
    // Each step changes the entries in another way, and none of them should move, lose or rename a
    // marker.
    const std::vector<std::pair<std::string, Action>> steps = {
        {"sort", [](auto& doc) { doc.SortByPosition(); }},
        {"remove", [](auto& doc) { EXPECT_TRUE(doc.RemoveCurrentEntry()); }},
        {"append", [](auto& doc) { doc.AppendEntry(EntryKind::Borehole); }},
        {"edit a layer", [](auto& doc) { EXPECT_EQ(doc.EditCell(2, 1, "3"), CellEdit::Stored); }},
        {"exchange fills",
         [](auto& doc) {
             // A result above zero is needed for the exchange to push its step.
             EXPECT_GT(doc.ExchangeFills({1, Red}, {5, Yellow}, ExchangeKind::PatternAndColor), 0);
         }},
        {"carotage settings",
         [](auto& doc) {
             doc.ApplyCarotageSettings({true, 2, Blue, 2});
         }},
        {"position", [](auto& doc) { doc.TypePosition(&carotagedata::HorizontalPosition, "1"); }},
    };
    SectionDocument doc;
    // Every entry in the section holds the markers it started with; a new one holds none.
    const auto expectTravelled = [&] {
        // The appended entry is not in the expected map, so it must hold no markers.
        for (const auto& [entry, markers] : MarkersByEntry(doc.Model()))
            EXPECT_EQ(markers, expected.count(entry) ? expected.at(entry) : std::vector<Marker>{})
                << entry;
        // None of these steps may touch the horizon list.
        EXPECT_EQ(doc.Model().Horizons, Correlated(1).Horizons);
    };
    doc.ResetSection(Correlated(1));
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        const int steps = doc.UndoStack().count();
        step(doc);
        // Closes any typing still open, so that the position typed becomes a step of its own and
        // the count below holds.
        doc.EndTyping();
        EXPECT_EQ(doc.UndoStack().count(), steps + 1);
        expectTravelled();
    }
    // Five entries again: one removed and one appended.
    EXPECT_EQ(doc.Model().Boreholes.size(), 5u);
    // Back to the start and forward again.
    while (doc.UndoStack().canUndo()) {
        doc.UndoStack().undo();
        expectTravelled();
    }
    // Undoing every step gives back the section exactly as it was opened.
    EXPECT_EQ(DataOf(doc.Model()), DataOf(Correlated(1)));
    while (doc.UndoStack().canRedo()) {
        doc.UndoStack().redo();
        expectTravelled();
    }
}

TEST(MarkerCommands, ResettingTheSectionTakesItsHorizons) {
    SectionDocument doc;
    doc.ResetSection(Correlated(1));
    // Markers of a name without a line get a default one; a flattening on no line is dropped.
    Section other = Profile(0);
    // Sand has no horizon in this section; Top has one.
    other.Boreholes[3].Markers = {{"Sand", 2}, {"Top", 1}};
    other.Horizons = {Line("Top", Green)};
    other.FlattenOn = "Nowhere";
    doc.ResetSection(other);
    // The given horizon comes first and a default line for Sand follows it.
    EXPECT_EQ(
        doc.Model().Horizons,
        (std::vector<Horizon>{Line("Top", Green), DefaultHorizon({Line("Top", Green)}, "Sand")}));
    EXPECT_EQ(doc.Model().FlattenOn, "");
    // The flattening dropped for the other section does not stick: resetting to Correlated(1)
    // brings back Top and its horizons.
    doc.ResetSection(Correlated(1));
    EXPECT_EQ(doc.Model().FlattenOn, "Top");
    EXPECT_EQ(doc.Model().Horizons, Correlated(1).Horizons);
}

} // namespace
