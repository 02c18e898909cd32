// The section document's edits of layers, fills and settings, and the palette.
#include "view/section_document.h"

#include "files/carotage_import.h"
#include "files/palette_file.h"
#include "model/numbers.h"
#include "view/section_commands.h"

#include <numeric>

namespace kalvero {

template <typename Operation>
bool SectionDocument::EditEntries(const QString& text, unsigned firstRefresh,
                                  std::vector<size_t> entries, Operation operation) {
    std::vector<EditEntriesCommand::Change> changes;
    changes.reserve(entries.size());
    for (size_t index : entries)
        changes.push_back({index, FieldsOf(Model_.Boreholes[index]), {}});
    const Selection before{Model_.CurrentBorehole, CurrentRow_};
    operation(Model_);
    const Selection after{Model_.CurrentBorehole, CurrentRow_};
    for (EditEntriesCommand::Change& change : changes) {
        carotagedata& entry = Model_.Boreholes[change.Entry];
        change.After = FieldsOf(entry);
        SetFields(entry, change.Before);
    }
    Model_.CurrentBorehole = before.Entry;
    CurrentRow_ = before.Row;
    std::erase_if(changes, [](const auto& change) { return change.Before == change.After; });
    if (changes.empty())
        return false;
    Push(new EditEntriesCommand(*this, text, firstRefresh, std::move(changes), after));
    return true;
}

std::vector<size_t> SectionDocument::AllEntries() const {
    std::vector<size_t> all(Model_.Boreholes.size());
    std::iota(all.begin(), all.end(), size_t{0});
    return all;
}

namespace {

std::vector<size_t> CurrentOnly(const Section& section) {
    if (!section.HasCurrent())
        return {};
    return {static_cast<size_t>(section.CurrentBorehole)};
}

} // namespace

bool SectionDocument::InsertLayer(int layer) {
    return EditEntries(tr("Add layer"), RefreshTable | RefreshChart, CurrentOnly(Model_),
                       [layer](Section& s) { s.InsertLayer(layer); });
}

bool SectionDocument::DeleteLayer(int layer) {
    return EditEntries(tr("Remove layer"), RefreshTable | RefreshChart, CurrentOnly(Model_),
                       [layer](Section& s) { s.DeleteLayer(layer); });
}

CellEdit SectionDocument::EditCell(int col, int row, std::string_view text) {
    CellEdit edit = CellEdit::StoredNothing;
    // The table refills after a stored number; the section shows it at the next repaint.
    if (!EditEntries(col == 1 ? tr("Edit thickness") : tr("Edit bottom depth"), RefreshTable,
                     CurrentOnly(Model_),
                     [&](Section& s) { edit = kalvero::ApplyCellEdit(s, col, row, text); }) &&
        edit == CellEdit::Stored)
        emit Changed(RefreshTable); // the same number: the cell shows it as the table writes it
    return edit;
}

void SectionDocument::TypePosition(double carotagedata::*field, std::string_view text) {
    if (!Model_.HasCurrent())
        return;
    const double value = TextToNumber(text, true, 0, 0);
    if (value == MissingValue || value == Model_.Current().*field) {
        emit Changed(RefreshChart);
        return;
    }
    const QString name = field == &carotagedata::HorizontalPosition
                             ? tr("Edit position")
                             : tr("Edit position from surface");
    Push(new SetPositionCommand(*this, name, field, value, TypingSession_));
}

bool SectionDocument::SetLayerFill(int layer, const Fill& fill) {
    // The table and the strip show the change; the section shows it at its next repaint.
    return EditEntries(tr("Change fill"), RefreshFillCells | RefreshPalette, CurrentOnly(Model_),
                       [&](Section& s) { SetCurrentLayerFill(s, layer, fill); });
}

int SectionDocument::ExchangeFills(const Fill& source, const Fill& replacement, ExchangeKind kind) {
    const QString text = kind == ExchangeKind::PatternAndColor ? tr("Exchange fills")
                         : kind == ExchangeKind::Pattern       ? tr("Exchange patterns")
                                                               : tr("Exchange colours");
    int changed = 0;
    if (!EditEntries(text, RefreshTable | RefreshChart, AllEntries(), [&](Section& s) {
            changed = kalvero::ExchangeFills(s, source, replacement, kind);
        }))
        emit Changed(RefreshTable | RefreshChart);
    return changed;
}

void SectionDocument::SetPercentOfAll(double percent) {
    // Shows at the next repaint.
    EditEntries(tr("Set percent"), 0, AllEntries(),
                [percent](Section& s) { kalvero::SetPercentOfAll(s, percent); });
}

void SectionDocument::ApplyCarotageSettings(const CarotageSettings& settings) {
    if (!Model_.HasCurrent() ||
        !EditEntries(tr("Carotage settings"), RefreshTable | RefreshChart, AllEntries(),
                     [&](Section& s) { kalvero::ApplyCarotageSettings(s, settings); }))
        emit Changed(RefreshTable | RefreshChart);
}

FileStatus SectionDocument::ImportCarotage(const std::string& path) {
    if (!Model_.HasCurrent())
        return std::nullopt;
    arofcomplexM points = Model_.Current().Points;
    FileStatus status = kalvero::ImportCarotage(path, points);
    ReplaceCurrentPoints(std::move(points), tr("Import points"));
    return status;
}

void SectionDocument::ReplaceCurrentPoints(arofcomplexM points, const QString& text) {
    if (!Model_.HasCurrent() || points == Model_.Current().Points)
        return;
    Push(new PointsCommand(*this, text, static_cast<size_t>(Model_.CurrentBorehole),
                           std::move(points)));
}

void SectionDocument::PreviousEntry() {
    Model_.PreviousEntry();
    emit Changed(RefreshTable | RefreshChart);
}

void SectionDocument::NextEntry() {
    Model_.NextEntry();
    emit Changed(RefreshTable | RefreshChart);
}

void SectionDocument::SetPaletteCell(int cell, const Fill& fill) {
    Palette_.at(static_cast<size_t>(cell)) = fill;
    emit Changed(RefreshPalette);
}

void SectionDocument::ResetPalette() {
    Palette_ = StartPalette();
    emit Changed(RefreshPalette);
}

FileStatus SectionDocument::ReadPaletteFile(const std::string& path) {
    FileStatus status = kalvero::ReadPaletteFile(path, Palette_);
    emit Changed(RefreshPalette);
    return status;
}

FileStatus SectionDocument::WritePaletteFile(const std::string& path) const {
    return kalvero::WritePaletteFile(path, Palette_);
}

} // namespace kalvero
