#pragma once

#include "model/section.h"
#include "view/section_document.h"

#include <QUndoCommand>

#include <optional>
#include <utility>
#include <vector>

namespace kalvero {

// An undo step of the section document. It holds entry and row indices, never references into
// the entries, and puts back the selection that was current before (undo) or after (redo) it.
class SectionCommand : public QUndoCommand {
public:
    SectionCommand(SectionDocument& doc, const QString& text, unsigned firstRefresh);

    void redo() final;
    void undo() final;

protected:
    virtual void Do() = 0;
    virtual void Undo() = 0;
    // The entries whose own fields or points the step changes (after Do or Undo), none for a
    // step that only adds, removes or moves entries; all (no list) unless a step says otherwise.
    virtual std::optional<std::vector<size_t>> ChangedEntries() const { return std::nullopt; }

    Section& Model() { return Doc.Model_; }
    SectionDocument& Doc;
    Selection Before;
    Selection After;

private:
    void Select(const Selection& selection);

    // The first redo is the command itself and refreshes what its kind of change needs; undo and
    // redo later bring everything up to date.
    unsigned FirstRefresh;
    bool Done = false;
};

// The fields of an entry that editing changes, a curve's points aside (only an import changes
// them and they may be long).
struct EntryFields {
    std::string Name;
    int32_t Kind = 0;
    bool Logarithmic = false;
    double HorizontalPosition = 0;
    double PositionFromSurface = 0;
    double Percent = 0;
    int32_t NormType = 0;
    int32_t DataIndex = 0;
    int32_t CurveColor = 0;
    arofdoubleM H, Z;
    arofintM C, P;
    bool operator==(const EntryFields&) const = default;
};

EntryFields FieldsOf(const carotagedata& entry);
void SetFields(carotagedata& entry, const EntryFields& fields);

// Sets the fields of some entries, keeping what they held before. Edits of layers, fills and
// settings of one entry or of the whole section are all such steps.
class EditEntriesCommand : public SectionCommand {
public:
    struct Change {
        size_t Entry;
        EntryFields Before, After;
    };
    EditEntriesCommand(SectionDocument& doc, const QString& text, unsigned firstRefresh,
                       std::vector<Change> changes, const Selection& after);

private:
    void Do() override;
    void Undo() override;
    std::optional<std::vector<size_t>> ChangedEntries() const override;
    std::vector<Change> Changes;
};

// A typed number in a position box: keystrokes of one typing in one box merge into one step.
class SetPositionCommand : public SectionCommand {
public:
    SetPositionCommand(SectionDocument& doc, const QString& text, double carotagedata::*field,
                       double value, int session);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Do() override;
    void Undo() override;
    std::optional<std::vector<size_t>> ChangedEntries() const override {
        return std::vector{Entry};
    }
    size_t Entry;
    double carotagedata::*Field;
    double Old, New;
    int Session;
};

// New entries at the end of the list; the last becomes current.
class AppendEntryCommand : public SectionCommand {
public:
    AppendEntryCommand(SectionDocument& doc, const QString& text,
                       std::vector<carotagedata> entries);

private:
    void Do() override;
    void Undo() override;
    std::optional<std::vector<size_t>> ChangedEntries() const override { return {{}}; }
    std::vector<carotagedata> Entries; // while the entries are out of the section
};

class RemoveEntryCommand : public SectionCommand {
public:
    RemoveEntryCommand(SectionDocument& doc, const QString& text);

private:
    void Do() override;
    void Undo() override;
    std::optional<std::vector<size_t>> ChangedEntries() const override { return {{}}; }
    size_t Index;
    carotagedata Entry; // while the entry is out of the section
};

class SortCommand : public SectionCommand {
public:
    SortCommand(SectionDocument& doc, const QString& text, std::vector<size_t> order);

private:
    void Do() override;
    void Undo() override;
    std::optional<std::vector<size_t>> ChangedEntries() const override { return {{}}; }
    std::vector<size_t> Order; // entry Order[i] goes to place i
};

// A curve's points, swapped in and out.
class PointsCommand : public SectionCommand {
public:
    PointsCommand(SectionDocument& doc, const QString& text, size_t entry, arofcomplexM points);

private:
    void Do() override;
    void Undo() override { Do(); }
    std::optional<std::vector<size_t>> ChangedEntries() const override {
        return std::vector{Entry};
    }
    size_t Entry;
    arofcomplexM Points;
};

// A field of the section as a whole (figure choices, legend names), swapped in and out.
template <typename T> class SectionFieldCommand : public SectionCommand {
public:
    SectionFieldCommand(SectionDocument& doc, const QString& text, T Section::*field, T value)
        : SectionCommand(doc, text, 0), Field(field), Value(std::move(value)) {}

private:
    void Do() override { std::swap(Model().*Field, Value); }
    void Undo() override { Do(); }
    std::optional<std::vector<size_t>> ChangedEntries() const override { return {{}}; }
    T Section::*Field;
    T Value;
};

} // namespace kalvero
