// The window's care for unsaved work: the title's mark, the question before changes are lost,
// and the recovery of what a program that did not end cleanly left.
#include "ui/form1.h"

#include "ui/autosave.h"
#include "ui/busy_cursor.h"
#include "ui/file_dialogs.h"
#include "ui/layer_table.h"
#include "ui/window_paths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

namespace kalvero {

namespace {

QString ShownName(const std::string& projectPath) {
    return QFileInfo(QString::fromLocal8Bit(projectPath.c_str())).fileName();
}

} // namespace

void TForm1::UpdateTitle() {
    const QString name = ShownName(Doc.ProjectPath());
    setWindowTitle(name.isEmpty() ? QStringLiteral("Kalvero[*]")
                                  : QStringLiteral("Kalvero - %1[*]").arg(name));
    setWindowModified(Doc.IsModified());
}

bool TForm1::MaybeSave() {
    if (!Doc.IsModified())
        return true;
    const QString name = ShownName(Doc.ProjectPath());
    const QString question = name.isEmpty() ? tr("Save changes to the new section?")
                                            : tr("Save changes to %1?").arg(name);
    switch (dialogs_->AskSaveChanges(question)) {
    case SaveAnswer::Save:
        return SpeedButton9Click();
    case SaveAnswer::Discard:
        // The recovery goes once the changes are really gone (the next project opened, or a
        // clean end): an open that fails keeps the section, and with it its recovery.
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    AdvStringGrid1->CommitEditor();
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    // A clean end: nothing is left to recover.
    Autosave1->Remove();
    event->accept();
}

void TForm1::Timer1Timer() {
    Timer1->stop();
    // Recovered work comes first; the project named on the command line would replace it.
    if (OfferRecovery())
        return;
    const QString project = ProjectFromArguments(arguments_);
    if (!project.isEmpty())
        OpenProject(project);
}

bool TForm1::OfferRecovery() {
    for (const RecoveryInfo& info : RecoveryStore::Orphans()) {
        const QString project = info.OriginalProject.isEmpty()
                                    ? tr("a new section")
                                    : QFileInfo(info.OriginalProject).fileName();
        const QString question =
            tr("Kalvero did not end cleanly. Unsaved work on %1 was kept at %2.\n\n"
               "Recover it?")
                .arg(project, QLocale().toString(info.SavedAt, QLocale::ShortFormat));
        const RecoverAnswer answer = dialogs_->AskRecover(question);
        if (answer == RecoverAnswer::Discard) {
            RecoveryStore::Discard(info);
            continue;
        }
        if (answer == RecoverAnswer::Keep)
            continue;
        FileStatus status;
        std::string notice;
        {
            BusyCursor busy;
            status = Doc.ReadProjectFile(LocalPath(info.ProjectFile), {}, &notice);
        }
        ShowFileNotice(notice);
        if (status) {
            ShowFileError(status);
            continue;
        }
        // Unnamed and modified: saving asks where, offering the project it came from.
        Doc.MarkRecovered();
        SaveFileName = info.OriginalProject;
        UpdateTitle();
        // The old recovery goes only once this window holds its own copy.
        if (Autosave1->SaveNow())
            RecoveryStore::Discard(info);
        return true;
    }
    return false;
}

} // namespace kalvero
