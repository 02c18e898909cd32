// The section document's edits of markers and horizons.
#include "view/section_document.h"

#include "model/markers.h"
#include "model/numbers.h"
#include "view/marker_commands.h"

#include <cmath>
#include <utility>

namespace kalvero {

namespace {

// Typed marker depths obey the bottom depths' bounds: not negative, at most 10000.
constexpr double MarkerDepthBound = 10000;

constexpr unsigned MarkerRefresh = RefreshMarkers | RefreshView;

} // namespace

template <typename Operation>
bool SectionDocument::EditMarkers(const QString& text, unsigned firstRefresh,
                                  std::vector<size_t> entries, std::optional<size_t> select,
                                  Operation operation, int dragSession) {
    const HorizonState before = HorizonStateOf(Model_);
    std::vector<MarkersCommand::Change> changes;
    changes.reserve(entries.size());
    for (size_t index : entries)
        changes.push_back({index, Model_.Boreholes[index].Markers, {}});
    const bool accepted = operation(Model_);
    const HorizonState after = HorizonStateOf(Model_);
    SetHorizonState(Model_, before);
    for (MarkersCommand::Change& change : changes) {
        std::vector<Marker>& markers = Model_.Boreholes[change.Entry].Markers;
        change.After = std::exchange(markers, change.Before);
    }
    std::erase_if(changes, [](const auto& change) { return change.Before == change.After; });
    if (!accepted || (changes.empty() && before == after))
        return false;
    Selection selectAfter{Model_.CurrentBorehole, CurrentRow_};
    if (select && static_cast<int32_t>(*select) != selectAfter.Entry) {
        selectAfter = {static_cast<int32_t>(*select), 1};
        firstRefresh |= RefreshTable;
    }
    MarkersCommand::Drag drag;
    if (dragSession >= 0 && select)
        drag = {dragSession, *select};
    Push(new MarkersCommand(*this, text, firstRefresh, before, after, std::move(changes),
                            selectAfter, std::move(drag)));
    return true;
}

bool SectionDocument::AddMarker(size_t entry, const std::string& horizon, double depth) {
    if (entry >= Model_.Boreholes.size() || !IsHorizonName(horizon) || !std::isfinite(depth))
        return false;
    const bool moves = FindMarker(Model_.Boreholes[entry], horizon).has_value();
    return EditMarkers(moves ? tr("Move marker") : tr("Add marker"), MarkerRefresh, {entry}, entry,
                       [&](Section& s) {
                           EnsureHorizon(s, horizon);
                           PlaceMarker(s.Boreholes[entry], horizon, depth);
                           return true;
                       });
}

void SectionDocument::DragMarker(size_t entry, const std::string& horizon, double depth) {
    if (entry >= Model_.Boreholes.size() || !IsHorizonName(horizon) || !std::isfinite(depth))
        return;
    // The step's text names the horizon, so that the drags of two ticks never merge.
    EditMarkers(
        tr("Move marker %1").arg(QString::fromStdString(horizon)), MarkerRefresh, {entry}, entry,
        [&](Section& s) {
            EnsureHorizon(s, horizon);
            PlaceMarker(s.Boreholes[entry], horizon, depth);
            return true;
        },
        DragSession_);
}

bool SectionDocument::RemoveMarker(size_t entry, const std::string& horizon) {
    if (entry >= Model_.Boreholes.size())
        return false;
    return EditMarkers(tr("Remove marker"), MarkerRefresh, {entry}, entry, [&](Section& s) {
        return kalvero::RemoveMarker(s.Boreholes[entry], horizon);
    });
}

bool SectionDocument::RenameMarker(size_t entry, size_t index, const std::string& horizon) {
    if (entry >= Model_.Boreholes.size() || index >= Model_.Boreholes[entry].Markers.size() ||
        !IsHorizonName(horizon))
        return false;
    const std::optional<size_t> holder = FindMarker(Model_.Boreholes[entry], horizon);
    if (holder && *holder != index)
        return false;
    return EditMarkers(tr("Rename marker"), MarkerRefresh, {entry}, entry, [&](Section& s) {
        EnsureHorizon(s, horizon);
        s.Boreholes[entry].Markers[index].Name = horizon;
        return true;
    });
}

CellEdit SectionDocument::EditMarkerDepth(size_t entry, size_t index, std::string_view text) {
    if (entry >= Model_.Boreholes.size() || index >= Model_.Boreholes[entry].Markers.size())
        return CellEdit::Refused;
    // As a bottom depth: 0 as the lower bound reads as none, so negatives are refused here.
    const double depth = TextToNumber(text, true, 0, MarkerDepthBound);
    if (depth == MissingValue || depth < 0)
        return CellEdit::Refused;
    if (!EditMarkers(tr("Edit marker depth"), MarkerRefresh, {entry}, entry, [&](Section& s) {
            s.Boreholes[entry].Markers[index].Depth = depth;
            return true;
        }))
        emit Changed(RefreshMarkers); // the same depth: the cell shows it as the tab writes it
    return CellEdit::Stored;
}

bool SectionDocument::AddHorizon(const Horizon& horizon) {
    if (!IsHorizonName(horizon.Name) || FindHorizon(Model_.Horizons, horizon.Name))
        return false;
    return EditMarkers(tr("Add horizon"), MarkerRefresh, {}, std::nullopt, [&](Section& s) {
        s.Horizons.push_back(horizon);
        return true;
    });
}

bool SectionDocument::SetHorizonStyle(size_t index, const Horizon& style) {
    if (index >= Model_.Horizons.size())
        return false;
    return EditMarkers(tr("Horizon style"), MarkerRefresh, {}, std::nullopt, [&](Section& s) {
        Horizon& h = s.Horizons[index];
        std::string name = std::move(h.Name);
        h = style;
        h.Name = std::move(name);
        return true;
    });
}

bool SectionDocument::RenameHorizon(size_t index, const std::string& name) {
    return EditMarkers(tr("Rename horizon"), MarkerRefresh, AllEntries(), std::nullopt,
                       [&](Section& s) { return kalvero::RenameHorizon(s, index, name); });
}

bool SectionDocument::DeleteHorizon(size_t index) {
    // Removing the horizon the view hangs on changes the view's extents.
    const bool flattened =
        index < Model_.Horizons.size() && Model_.FlattenOn == Model_.Horizons[index].Name;
    return EditMarkers(tr("Delete horizon"),
                       flattened ? RefreshMarkers | RefreshChart : MarkerRefresh, AllEntries(),
                       std::nullopt, [&](Section& s) { return kalvero::DeleteHorizon(s, index); });
}

bool SectionDocument::MoveHorizon(size_t index, int delta) {
    return EditMarkers(delta < 0 ? tr("Move horizon up") : tr("Move horizon down"), MarkerRefresh,
                       {}, std::nullopt,
                       [&](Section& s) { return kalvero::MoveHorizon(s, index, delta); });
}

bool SectionDocument::SetFlatten(const std::string& horizon) {
    if (!horizon.empty() && !FindHorizon(Model_.Horizons, horizon))
        return false;
    return EditMarkers(horizon.empty() ? tr("Flatten on none")
                                       : tr("Flatten on %1").arg(QString::fromStdString(horizon)),
                       RefreshMarkers | RefreshChart, {}, std::nullopt, [&](Section& s) {
                           s.FlattenOn = horizon;
                           return true;
                       });
}

} // namespace kalvero
