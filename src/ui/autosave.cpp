#include "ui/autosave.h"

#include "view/section_document.h"

#include <algorithm>

namespace kalvero {

namespace {

constexpr int DefaultIntervalSeconds = 60;
constexpr int QuietSeconds = 5;

} // namespace

Autosave::Autosave(SectionDocument& doc, QObject* parent) : QObject(parent), Doc(doc) {
    Clock.start();
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &Autosave::Tick);
    // The stack's own signal, which comes once a step is on it and the modified state is known.
    connect(&Doc.UndoStack(), &QUndoStack::indexChanged, this, &Autosave::NoteChange);
    connect(&Doc.UndoStack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            Remove();
    });
}

int Autosave::IntervalSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("KALVERO_AUTOSAVE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : DefaultIntervalSeconds;
}

void Autosave::NoteChange() {
    if (!Doc.IsModified())
        return;
    const qint64 now = Clock.elapsed();
    if (!Pending && !Store.HasSaved())
        LastSave = now; // the first save comes an interval after the first change
    Pending = true;
    LastChange = now;
    if (!Timer.isActive())
        Schedule();
}

qint64 Autosave::Due() const {
    // A short interval (tests) shortens the quiet time with it.
    const qint64 interval = qint64(IntervalSeconds()) * 1000;
    const qint64 quiet = std::min<qint64>(QuietSeconds * 1000, interval);
    return std::max(LastSave + interval, LastChange + quiet);
}

void Autosave::Schedule() {
    Timer.start(static_cast<int>(std::max<qint64>(0, Due() - Clock.elapsed())));
}

void Autosave::Tick() {
    if (!Pending || !Doc.IsModified())
        return;
    if (Clock.elapsed() < Due()) {
        Schedule();
        return;
    }
    if (!SaveNow())
        Schedule(); // tried again an interval later
}

bool Autosave::SaveNow() {
    LastSave = Clock.elapsed();
    const FileStatus status =
        Store.Save(Doc.Model(), OriginalProject ? OriginalProject() : QString());
    if (status) {
        if (!FailureShown)
            emit Failed(tr("Autosave failed: %1").arg(QString::fromStdString(status->Text())));
        FailureShown = true;
        return false;
    }
    FailureShown = false;
    Pending = false;
    return true;
}

void Autosave::Remove() {
    Timer.stop();
    Pending = false;
    Store.Remove();
}

} // namespace kalvero
