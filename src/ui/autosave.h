#pragma once

#include "view/recovery_store.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kalvero {

class SectionDocument;

// Writes the unsaved section into this window's own recovery folder: at most once an interval,
// and not while the user is still at it (a quiet time after the last change). The recovery goes
// when the section is saved, discarded or back as it was saved.
class Autosave : public QObject {
    Q_OBJECT
public:
    Autosave(SectionDocument& doc, QObject* parent);

    // KALVERO_AUTOSAVE_SECONDS when it holds a positive whole number, else 60.
    static int IntervalSeconds();

    // Writes the recovery now; false (and Failed) when it could not be written.
    bool SaveNow();
    // The section was saved or discarded: its recovery is not needed any more.
    void Remove();

    // The project the section belongs to, for the recovery's note.
    std::function<QString()> OriginalProject;

signals:
    // A failure to write the recovery, told once until a save succeeds again.
    void Failed(const QString& text);

private:
    void NoteChange();
    qint64 Due() const; // ms on Clock
    void Schedule();
    void Tick();

    SectionDocument& Doc;
    RecoveryStore Store;
    QTimer Timer;
    QElapsedTimer Clock;
    qint64 LastSave = 0;   // ms on Clock; the start of the first unsaved change before any save
    qint64 LastChange = 0; // ms on Clock
    bool Pending = false;  // changes not yet in the recovery
    bool FailureShown = false;
};

} // namespace kalvero
