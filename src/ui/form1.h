#pragma once

#include "model/fill_tools.h"
#include "model/section.h"
#include "ui/file_dialogs.h"
#include "view/figure_options.h"
#include "view/las_transfer.h"
#include "view/section_document.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace kalvero {

class Autosave;
class ChartWidget;
class PaletteStrip;
class TForm2;
class ColorButton;
class LayerTable;
class MarkersTab;

// The main window. The section and everything drawn of it live in the document; the window
// turns the user's actions into document calls and brings the table and the chart up to date
// when the document says it changed.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // arguments are the command-line parameters without the program's name. Without dialogs the
    // desktop's own are used.
    explicit TForm1(QStringList arguments = {}, std::unique_ptr<FileDialogs> dialogs = nullptr,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    SectionDocument Doc;

    // Controls, named as the other parts of the window and the tests reach them.
    QToolBar* ToolBar1 = nullptr;
    QAction* SpeedButton8 = nullptr;  // open
    QAction* SpeedButton9 = nullptr;  // save
    QAction* SpeedButton12 = nullptr; // kind of new entries: checked for carotage
    QAction* SpeedButton1 = nullptr;  // new borehole
    QAction* SpeedButton7 = nullptr;  // remove borehole
    QAction* SpeedButton2 = nullptr;  // add layer
    QAction* SpeedButton3 = nullptr;  // delete layer
    QAction* SpeedButton4 = nullptr;  // previous entry
    QAction* SpeedButton5 = nullptr;  // next entry
    QAction* SpeedButton6 = nullptr;  // repaint, keeping a zoomed view
    QAction* SpeedButton11 = nullptr; // sort
    QAction* Refreshimage1 = nullptr; // repaint with a fitted view
    QAction* Exit1 = nullptr;
    QAction* ImportLas1 = nullptr;
    QAction* ExportLas1 = nullptr;
    QAction* ExportFigure1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* PrintPreview1 = nullptr;
    QAction* ChartFurniture1 = nullptr; // View: entry labels and axis titles on the chart
    QAction* ZoomIn1 = nullptr;         // View: about the middle of the chart
    QAction* ZoomOut1 = nullptr;
    QAction* WholeSection1 = nullptr; // View: the whole section, as a double click shows it
    QMenu* ViewMenu = nullptr;
    QAction* Undo1 = nullptr;
    QAction* ChartColor1 = nullptr; // the colour button's command, in the menu
    QMenu* OptionsMenu = nullptr;   // of the menu bar
    QAction* Redo1 = nullptr;
    QLineEdit* Edit1 = nullptr; // horizontal position
    QLineEdit* Edit2 = nullptr; // position from surface
    // The palette strip goes into ToolBar1 just before this button's action.
    QAction* ColorButtonAction = nullptr;
    PaletteStrip* StringGrid1 = nullptr;
    ColorButton* abcToolbarButton1 = nullptr;
    QToolButton* SpeedButton10 = nullptr; // shows PopupMenu1
    QMenu* PopupMenu1 = nullptr;          // Options
    QAction* Loaddefaultpalette1 = nullptr;
    QAction* Savedefaultpalette1 = nullptr;
    QAction* Setpercent1 = nullptr;
    QMenu* PopupMenu2 = nullptr; // Exchange
    QAction* ExchangePC1 = nullptr;
    QAction* ExchangeP1 = nullptr;
    QAction* ExchangeC1 = nullptr;
    TForm2* Form2 = nullptr; // carotage settings, made at start and shown again at each opening
    // The fill the Exchange commands replace: the one last clicked with the right or middle button.
    Fill ExchangeSource;
    // The table row current before the last change of cell, or the fill cell last left-clicked.
    int SelectedLayerRow = 0;
    QSplitter* abcBiSplit1 = nullptr;
    QTabWidget* LeftTabs = nullptr; // the layer table and the markers share the left pane
    LayerTable* AdvStringGrid1 = nullptr;
    MarkersTab* MarkersTab1 = nullptr;
    // Markers and horizons.
    QAction* PickMarkers1 = nullptr;  // while checked, the chart's left button picks markers
    QComboBox* HorizonBox1 = nullptr; // the horizon picked; a name typed there is a new one
    QAction* Horizons1 = nullptr;
    QMenu* FlattenMenu1 = nullptr; // "None" and every horizon, the one flattened on checked
    ChartWidget* Chart1View = nullptr;
    QLabel* StatusPanel1 = nullptr; // pointer position over the chart
    QLabel* StatusNote = nullptr;   // what the last repaint left out; how to undo a zoom
    QTimer* Timer1 = nullptr;
    // The name the save dialog offers next: the project last opened or saved.
    QString SaveFileName;
    // The palette file last loaded or saved, which the palette's dialogs offer.
    QString PalettePath;
    Autosave* Autosave1 = nullptr;

    EntryKind NewEntryKind() const;

    void RefillLayerTable();
    // Brings the window up to date after a change of the document (flags of Refresh).
    void DocumentChanged(unsigned refresh);
    void OpenProject(const QString& path);
    // Lays the picture a section file names under the section.
    void OpenSection(const QString& path);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click(bool fromRepaintButton);
    void SpeedButton7Click();
    void SpeedButton8Click();
    // Saves through the save dialog; true when the project was written.
    bool SpeedButton9Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void Edit1Change(const QString& text);
    void Edit2Change(const QString& text);
    bool AdvStringGrid1CanEditCell(int col, int row) const;
    bool AdvStringGrid1CellValidate(int col, int row, const QString& text);
    void Chart1MouseMove(QPoint pixel);
    void abcToolbarButton1Click();
    void Timer1Timer();
    // Asks before unsaved changes would be lost; false when the user cancels or the save fails.
    bool MaybeSave();
    // Offers the recoveries that programs which did not end cleanly left; true when one was
    // opened.
    bool OfferRecovery();

    // Fills, palette and carotage settings.
    void StringGrid1MouseDown(int cell, Qt::MouseButton button);
    void AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button, QPoint globalPosition);
    void AdvStringGrid1CellChanging(int previousRow);
    void ExchangePC1Click();
    void ExchangeP1Click();
    void ExchangeC1Click();
    void Loaddefaultpalette1Click();
    void Savedefaultpalette1Click();
    void Setpercent1Click();
    // The import button of the carotage settings: points of the current entry from a text file
    // or a LAS file.
    void ImportCarotageData();
    // Curves from a LAS file, and a curve or its group out into one.
    void ImportLas1Click();
    void ExportLas1Click();
    static QStringList LasFilters();
    // A figure for a report, through the figure dialog: into a PDF, SVG or PNG file, onto a
    // printer, or into the print preview.
    void ExportFigure1Click();
    void Print1Click();
    void PrintPreview1Click();
    static QStringList FigureFilters();

    // Markers: the tab, picking on the chart, the horizons and flattening.
    void RefillMarkers();
    void PickMarkers1Click(bool on);
    void Chart1PickPressed(QPoint pixel);
    void Chart1PickDragged(QPoint pixel);
    void Chart1PickReleased(QPoint pixel);
    void Chart1DeletePressed(QPoint pixel);
    void Horizons1Click();
    void FlattenOn(const QString& horizon);

    static QStringList OpenDialog2Filters();
    static QStringList SaveDialog1Filters();
    static QStringList PaletteFilters();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // No menu of toolbars: the toolbar cannot be hidden by a stray right click.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    QWidget* CreatePositionBoxes();
    void CreateCentre();
    void CreateStatusBar();
    void PlaceOnScreen();
    // Runs the handler on the action's trigger, after committing a cell editor left open.
    void OnTrigger(QAction* action, std::function<void()> handler);
    void UpdateTitle();
    void ShowRepaintOutcome(const RepaintOutcome& outcome, bool fromRepaintButton);
    void UpdateStatusNote();
    void ShowFileError(const FileStatus& status);
    // What the user should know although a file operation went through, in the status bar.
    void ShowFileNotice(const std::string& notice);
    void CreateFillTools();
    void CreateLasCommands();
    void CreateFigureCommands();
    // The figure dialog, started from the choices the section keeps; the choices accepted are
    // kept (one undo step when they changed). Nothing for Cancel.
    std::optional<FigureChoices> RunFigureDialog(const QString& acceptText, const QString& target);
    // The figure of the choices, or a message and nothing when it cannot be made.
    bool FigureCanBeMade(const FigureSettings& settings, int dpi, const QString& what);
    void CreateMarkerTools();
    QString MarkerReadout(QPoint pixel) const;
    // The horizon the next picked marker gets: the combo's name, or a new one when it is empty.
    std::string PickedHorizon();
    void MarkersTabAdd();
    // Reads the file's header and asks which curves; nothing after an error or Cancel.
    std::optional<LasImportChoice> ChooseFromLas(const QString& path, LasFile& header);
    void Exchange(ExchangeKind kind);
    void OpenCarotageSettings();
    // Stores a typed position into the current entry's field and repaints.
    void PositionChange(QLineEdit* box, double carotagedata::*field, const QString& text);

    std::unique_ptr<FileDialogs> dialogs_;
    int leftOutPoints_ = 0;
    bool viewMoved_ = false;
    bool pictureHidden_ = false; // flattened: the section picture is left out
    // The marker a drag of the chart moves. Its entry's shift is kept from the press: dragging a
    // marker of the horizon the view hangs on shifts the entry itself at every step.
    struct DraggedMarker {
        size_t Entry;
        std::string Horizon;
        double Shift;
    };
    std::optional<DraggedMarker> draggedMarker_;
    QStringList arguments_;
};

} // namespace kalvero
