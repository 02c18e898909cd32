// The window's fill tools: the fill column of the layer table, the palette strip, the Exchange
// and Options menus, and the carotage settings with their import.
#include "ui/form1.h"

#include "files/palette_file.h"
#include "model/carotage_settings.h"
#include "model/numbers.h"
#include "ui/brush_editor.h"
#include "ui/busy_cursor.h"
#include "ui/carotage_settings_dialog.h"
#include "ui/layer_table.h"
#include "ui/palette_strip.h"
#include "ui/window_paths.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace kalvero {

void TForm1::CreateFillTools() {
    StringGrid1 = new PaletteStrip(Doc.Palette());
    StringGrid1->Showing = [this] { return !Doc.Model().Empty(); };
    connect(StringGrid1, &PaletteStrip::CellPressed, this, &TForm1::StringGrid1MouseDown);
    ToolBar1->insertWidget(ColorButtonAction, StringGrid1);

    Loaddefaultpalette1 = PopupMenu1->addAction(QStringLiteral("Load default palette "));
    Savedefaultpalette1 = PopupMenu1->addAction(QStringLiteral("Save default palette"));
    Setpercent1 = PopupMenu1->addAction(QStringLiteral("Set percent"));
    OnTrigger(Loaddefaultpalette1, [this] { Loaddefaultpalette1Click(); });
    OnTrigger(Savedefaultpalette1, [this] { Savedefaultpalette1Click(); });
    OnTrigger(Setpercent1, [this] { Setpercent1Click(); });
    OptionsMenu->addSeparator();
    OptionsMenu->addActions(PopupMenu1->actions());

    PopupMenu2 = new QMenu(this);
    ExchangePC1 = PopupMenu2->addAction(QStringLiteral("Exchange P&&C"));
    ExchangeP1 = PopupMenu2->addAction(QStringLiteral("Exchange P"));
    ExchangeC1 = PopupMenu2->addAction(QStringLiteral("Exchange C"));
    OnTrigger(ExchangePC1, [this] { ExchangePC1Click(); });
    OnTrigger(ExchangeP1, [this] { ExchangeP1Click(); });
    OnTrigger(ExchangeC1, [this] { ExchangeC1Click(); });

    AdvStringGrid1->FillOfRow = [this](int row) { return CurrentLayerFill(Doc.Model(), row - 1); };
    AdvStringGrid1->CellChanging = [this](int previousRow) {
        AdvStringGrid1CellChanging(previousRow);
        Doc.SetCurrentRow(AdvStringGrid1->CurrentGridRow());
    };
    connect(AdvStringGrid1, &LayerTable::CellPressed, this, &TForm1::AdvStringGrid1MouseDown);

    Form2 = new TForm2(this);
    Form2->ImportRequested = [this] { ImportCarotageData(); };
}

void TForm1::StringGrid1MouseDown(int cell, Qt::MouseButton button) {
    AdvStringGrid1->CommitEditor();
    if (!Doc.Model().HasCurrent() || Doc.Model().Current().IsCarotage())
        return;
    const int layer = AdvStringGrid1->CurrentGridRow() - 1;
    if (button == Qt::LeftButton) {
        Doc.SetLayerFill(layer, Doc.Palette()[static_cast<size_t>(cell)]);
    } else if (button == Qt::RightButton) {
        if (const std::optional<Fill> fill = CurrentLayerFill(Doc.Model(), layer))
            Doc.SetPaletteCell(cell, *fill);
    }
}

void TForm1::AdvStringGrid1CellChanging(int previousRow) {
    SelectedLayerRow = previousRow;
}

void TForm1::AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button,
                                     QPoint globalPosition) {
    if (!Doc.Model().HasCurrent())
        return;
    if (Doc.Model().Current().IsCarotage()) {
        if (button == Qt::RightButton)
            OpenCarotageSettings();
        return;
    }
    if (col != LayerTable::FillColumn || row < 1)
        return;
    const std::optional<Fill> fill = CurrentLayerFill(Doc.Model(), row - 1);
    if (!fill)
        return; // a row without a layer
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        ExchangeSource = *fill;
        dialogs_->ShowPopup(*PopupMenu2, globalPosition);
    } else if (button == Qt::LeftButton && row == SelectedLayerRow) {
        if (const std::optional<Fill> chosen = dialogs_->EditFill(*fill))
            Doc.SetLayerFill(row - 1, FillChosenFor(*fill, *chosen));
    } else if (button == Qt::LeftButton) {
        SelectedLayerRow = row; // a second click on this cell opens the brush editor
    }
}

void TForm1::Exchange(ExchangeKind kind) {
    if (Doc.Model().Empty())
        return;
    // Cancel changes nothing, not even a refill.
    if (const std::optional<Fill> chosen = dialogs_->EditFill(ExchangeSource))
        Doc.ExchangeFills(ExchangeSource, FillChosenFor(ExchangeSource, *chosen), kind);
}

void TForm1::ExchangePC1Click() {
    Exchange(ExchangeKind::PatternAndColor);
}
void TForm1::ExchangeP1Click() {
    Exchange(ExchangeKind::Pattern);
}
void TForm1::ExchangeC1Click() {
    Exchange(ExchangeKind::Color);
}

QStringList TForm1::PaletteFilters() {
    return {QStringLiteral("Palette file (*.txt)"), QStringLiteral("All files (*)")};
}

void TForm1::Loaddefaultpalette1Click() {
    const std::optional<FileChoice> choice = dialogs_->GetOpenFile(PaletteFilters());
    if (!choice)
        return;
    PalettePath = choice->Path;
    ShowFileError(Doc.ReadPaletteFile(LocalPath(choice->Path)));
}

void TForm1::Savedefaultpalette1Click() {
    // The palette keeps a name of its own, so that the project's save goes on offering the
    // project.
    const std::optional<FileChoice> choice = dialogs_->GetSaveFile(PaletteFilters(), PalettePath);
    if (!choice)
        return;
    PalettePath = QString::fromStdString(kalvero::PaletteFileName(LocalPath(choice->Path)));
    ShowFileError(Doc.WritePaletteFile(LocalPath(PalettePath)));
}

void TForm1::Setpercent1Click() {
    // The box starts with "1"; Cancel changes nothing.
    const std::optional<QString> text =
        dialogs_->GetText(QStringLiteral("Percent"), QString(), QStringLiteral("1"));
    if (!text)
        return;
    const double percent = TextToNumber(text->toStdString(), true, 0, 0);
    if (percent != MissingValue)
        Doc.SetPercentOfAll(percent); // shows at the next repaint
}

void TForm1::OpenCarotageSettings() {
    const CarotageSettings original = SettingsOf(Doc.Model().Current());
    Form2->Show(original, LargestOfferedDataIndex(Doc.Model()));
    dialogs_->RunModal(*Form2);
    // Closing the window in any way applies what it shows, as one step for the whole group.
    Doc.ApplyCarotageSettings(Form2->Settings(original));
}

} // namespace kalvero
