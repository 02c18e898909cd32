#include "view/marker_commands.h"

#include <algorithm>

namespace kalvero {

namespace {

// Apart from the position boxes' ids.
constexpr int MarkerDragId = 3;

} // namespace

HorizonState HorizonStateOf(const Section& section) {
    return {section.Horizons, section.FlattenOn};
}

void SetHorizonState(Section& section, const HorizonState& state) {
    section.Horizons = state.Horizons;
    section.FlattenOn = state.FlattenOn;
}

MarkersCommand::MarkersCommand(SectionDocument& doc, const QString& text, unsigned firstRefresh,
                               HorizonState before, HorizonState after, std::vector<Change> changes,
                               const Selection& selectAfter, Drag drag)
    : SectionCommand(doc, text, firstRefresh), HorizonsBefore(std::move(before)),
      HorizonsAfter(std::move(after)), Changes(std::move(changes)), Dragged(std::move(drag)) {
    After = selectAfter;
}

int MarkersCommand::id() const {
    return Dragged.Session < 0 ? -1 : MarkerDragId;
}

bool MarkersCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const MarkersCommand*>(other);
    if (next->Dragged.Session != Dragged.Session || next->Dragged.Entry != Dragged.Entry ||
        next->text() != text())
        return false;
    // Both steps change the dragged entry alone; the first step keeps what was before the drag.
    HorizonsAfter = next->HorizonsAfter;
    for (const Change& change : next->Changes) {
        const auto mine = std::find_if(Changes.begin(), Changes.end(),
                                       [&](const Change& c) { return c.Entry == change.Entry; });
        if (mine != Changes.end())
            mine->After = change.After;
        else
            Changes.push_back(change);
    }
    After = next->After;
    // Dragged back to where it started: the step changes nothing and leaves the stack.
    setObsolete(HorizonsBefore == HorizonsAfter &&
                std::all_of(Changes.begin(), Changes.end(),
                            [](const Change& c) { return c.Before == c.After; }));
    return true;
}

void MarkersCommand::Do() {
    SetHorizonState(Model(), HorizonsAfter);
    for (const Change& change : Changes)
        Model().Boreholes[change.Entry].Markers = change.After;
}

void MarkersCommand::Undo() {
    SetHorizonState(Model(), HorizonsBefore);
    for (const Change& change : Changes)
        Model().Boreholes[change.Entry].Markers = change.Before;
}

} // namespace kalvero
