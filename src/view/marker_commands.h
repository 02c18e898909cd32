#pragma once

#include "model/section.h"
#include "view/section_commands.h"

#include <string>
#include <vector>

namespace kalvero {

// What the horizons of a section are beside the entries: the lines in their order and the
// horizon the view hangs on.
struct HorizonState {
    std::vector<Horizon> Horizons;
    std::string FlattenOn;
    bool operator==(const HorizonState&) const = default;
};

HorizonState HorizonStateOf(const Section& section);
void SetHorizonState(Section& section, const HorizonState& state);

// Sets the horizons and the markers of some entries, keeping what they held before. The steps of
// one drag of a tick merge into one.
class MarkersCommand : public SectionCommand {
public:
    struct Change {
        size_t Entry;
        std::vector<Marker> Before, After;
    };
    // The steps of one drag share the session and the entry, and their text names the horizon.
    struct Drag {
        int Session = -1; // -1: no drag, the step merges with nothing
        size_t Entry = 0;
    };
    MarkersCommand(SectionDocument& doc, const QString& text, unsigned firstRefresh,
                   HorizonState before, HorizonState after, std::vector<Change> changes,
                   const Selection& selectAfter, Drag drag);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Do() override;
    void Undo() override;
    // Markers and horizons move entries (flattening) but change none of their fields or points.
    std::optional<std::vector<size_t>> ChangedEntries() const override { return {{}}; }
    HorizonState HorizonsBefore, HorizonsAfter;
    std::vector<Change> Changes;
    Drag Dragged;
};

} // namespace kalvero
