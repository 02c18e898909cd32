/*
 * Undo steps that change the section document. Each subclass sets or swaps entry data in Do and
 * Undo, and SectionCommand wraps both so that every redo and undo also drops the draw cache
 * records of the changed entries, puts back a selection and emits Changed. Steps keep indices, so
 * they rely on the stack replaying them in order. Entries taken out of the section, whether
 * removed or appended and then undone, are held by their step with their chart objects detached.
 */
#include "view/section_commands.h"

#include "view/chart_objects.h"

#include <algorithm>

namespace kalvero {

// Before is the selection when the step is built, before its first redo. Subclasses that move the
// selection overwrite After; the others leave it equal, so a redo keeps the selection.
SectionCommand::SectionCommand(SectionDocument& doc, const QString& text, unsigned firstRefresh)
    : QUndoCommand(text), Doc(doc), FirstRefresh(firstRefresh) {
    Before = {doc.Model_.CurrentBorehole, doc.CurrentRow_};
    After = Before;
}

void SectionCommand::Select(const Selection& selection) {
    Model().CurrentBorehole = selection.Entry;
    Doc.CurrentRow_ = selection.Row;
}

// QUndoStack::push calls redo at once, so the first call is the step's own change. The cache hears
// of changed entries after Do, when the indices name the entries as they now stand.
void SectionCommand::redo() {
    Do();
    Doc.EntriesChanged(ChangedEntries());
    Select(After);
    // The refresh flags are chosen before Done is set: the first redo uses FirstRefresh, and every
    // later redo after an undo uses RefreshAll.
    const unsigned refresh = Done ? RefreshAll : FirstRefresh;
    Done = true;
    emit Doc.Changed(refresh);
}

void SectionCommand::undo() {
    Undo();
    Doc.EntriesChanged(ChangedEntries());
    Select(Before);
    emit Doc.Changed(RefreshAll);
}

EntryFields FieldsOf(const carotagedata& e) {
    return {e.Name,
            e.Kind,
            e.Logarithmic,
            e.HorizontalPosition,
            e.PositionFromSurface,
            e.Percent,
            e.NormType,
            e.DataIndex,
            e.CurveColor,
            e.H,
            e.Z,
            e.C,
            e.P};
}

void SetFields(carotagedata& e, const EntryFields& f) {
    e.Name = f.Name;
    e.Kind = f.Kind;
    e.Logarithmic = f.Logarithmic;
    e.HorizontalPosition = f.HorizontalPosition;
    e.PositionFromSurface = f.PositionFromSurface;
    e.Percent = f.Percent;
    e.NormType = f.NormType;
    e.DataIndex = f.DataIndex;
    e.CurveColor = f.CurveColor;
    e.H = f.H;
    e.Z = f.Z;
    e.C = f.C;
    e.P = f.P;
}

EditEntriesCommand::EditEntriesCommand(SectionDocument& doc, const QString& text,
                                       unsigned firstRefresh, std::vector<Change> changes,
                                       const Selection& after)
    : SectionCommand(doc, text, firstRefresh), Changes(std::move(changes)) {
    After = after;
}

void EditEntriesCommand::Do() {
    for (const Change& change : Changes)
        SetFields(Model().Boreholes[change.Entry], change.After);
}

void EditEntriesCommand::Undo() {
    for (const Change& change : Changes)
        SetFields(Model().Boreholes[change.Entry], change.Before);
}

std::optional<std::vector<size_t>> EditEntriesCommand::ChangedEntries() const {
    std::vector<size_t> entries;
    for (const Change& change : Changes)
        entries.push_back(change.Entry);
    return entries;
}

namespace {

// One id per position box, so that typing in one box never merges with the other.
constexpr int HorizontalPositionId = 1;
constexpr int PositionFromSurfaceId = 2;

} // namespace

SetPositionCommand::SetPositionCommand(SectionDocument& doc, const QString& text,
                                       double carotagedata::*field, double value, int session)
    : SectionCommand(doc, text, RefreshChart),
      Entry(static_cast<size_t>(doc.Model().CurrentBorehole)), Field(field),
      Old(doc.Model().Current().*field), New(value), Session(session) {}

int SetPositionCommand::id() const {
    return Field == &carotagedata::HorizontalPosition ? HorizontalPositionId
                                                      : PositionFromSurfaceId;
}

// QUndoStack offers a merge only to a pushed step with the same id, and the cast relies on ids 1
// and 2 belonging to this class alone. The merged step keeps its own Old and takes the newer value
// and selection: typing 1, 12, 120 in one session leaves one step from the first Old to 120.
bool SetPositionCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetPositionCommand*>(other);
    if (next->Field != Field || next->Entry != Entry || next->Session != Session)
        return false;
    New = next->New;
    After = next->After;
    // Typed back to where it started: the step changes nothing and leaves the stack.
    setObsolete(New == Old);
    return true;
}

void SetPositionCommand::Do() {
    Model().Boreholes[Entry].*Field = New;
}

void SetPositionCommand::Undo() {
    Model().Boreholes[Entry].*Field = Old;
}

AppendEntryCommand::AppendEntryCommand(SectionDocument& doc, const QString& text,
                                       std::vector<carotagedata> entries)
    : SectionCommand(doc, text, RefreshTable | RefreshChart), Entries(std::move(entries)) {
    for (carotagedata& entry : Entries)
        CreateChartObjects(entry);
    // The last appended entry becomes current. With 5 entries and 2 appended, After.Entry is 5 + 2
    // - 1 = 6, and the row stays.
    After = {static_cast<int32_t>(doc.Model().Boreholes.size() + Entries.size() - 1), Before.Row};
}

void AppendEntryCommand::Do() {
    for (carotagedata& entry : Entries)
        Model().Boreholes.push_back(std::move(entry));
}

void AppendEntryCommand::Undo() {
    std::vector<carotagedata>& all = Model().Boreholes;
    // Entries are popped in reverse, so Entries[k] gets back the entry that Do pushed k-th, and
    // the next redo appends them in the same order.
    for (size_t k = Entries.size(); k-- > 0;) {
        Entries[k] = std::move(all.back());
        all.pop_back();
        DetachChartObjects(Entries[k]);
    }
}

RemoveEntryCommand::RemoveEntryCommand(SectionDocument& doc, const QString& text)
    : SectionCommand(doc, text, RefreshTable | RefreshChart),
      Index(static_cast<size_t>(doc.Model().CurrentBorehole)) {
    // left is the count once the entry is gone, and RemoveCurrentEntry needs two entries, so left
    // - 1 is at least 0. With 5 entries, removing entry 4 selects 3, the new last; removing entry
    // 2 selects 2, the entry that moved into its place.
    const int32_t left = static_cast<int32_t>(doc.Model().Boreholes.size()) - 1;
    After = {std::min(left - 1, std::max(0, Before.Entry)), Before.Row};
}

void RemoveEntryCommand::Do() {
    std::vector<carotagedata>& entries = Model().Boreholes;
    Entry = std::move(entries[Index]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(Index));
    DetachChartObjects(Entry);
}

void RemoveEntryCommand::Undo() {
    std::vector<carotagedata>& entries = Model().Boreholes;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(Index), std::move(Entry));
}

SortCommand::SortCommand(SectionDocument& doc, const QString& text, std::vector<size_t> order)
    : SectionCommand(doc, text, RefreshTable | RefreshChart), Order(std::move(order)) {}

void SortCommand::Do() {
    Model().Reorder(Order);
}

void SortCommand::Undo() {
    // This inverts the permutation. Order {2, 0, 1} moved old entry 2 to place 0; back becomes {1,
    // 2, 0}, which returns each entry to where it was.
    std::vector<size_t> back(Order.size());
    for (size_t i = 0; i < Order.size(); ++i)
        back[Order[i]] = i;
    Model().Reorder(back);
}

PointsCommand::PointsCommand(SectionDocument& doc, const QString& text, size_t entry,
                             arofcomplexM points)
    : SectionCommand(doc, text, RefreshTable | RefreshChart), Entry(entry),
      Points(std::move(points)) {}

// Swapping makes Do its own inverse: Points always holds whichever set is out of the entry.
void PointsCommand::Do() {
    std::swap(Model().Boreholes[Entry].Points, Points);
}

} // namespace kalvero
