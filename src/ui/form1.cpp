/*
 * Builds the main window and wires it to the document. The constructor's order matters:
 * CreateActions makes the actions that CreateMenus and CreateToolBar add, and CreateToolBar makes
 * the position boxes that CreateCentre puts in the tab order. Every action is connected through
 * OnTrigger, which commits the layer table's open cell editor before running its handler. The undo
 * stack drives the Undo and Redo items and the title, and the autosave reads the current project
 * name each time it needs it. FormCreate runs last and starts a one-shot timer, so Timer1Timer
 * runs once, a second after construction.
 */
#include "ui/form1.h"

#include "ui/autosave.h"
#include "ui/carotage_settings_dialog.h"
#include "ui/chart_widget.h"
#include "ui/color_button.h"
#include "ui/file_association.h"
#include "ui/file_dialogs.h"
#include "ui/layer_table.h"
#include "ui/markers_tab.h"
#include "ui/palette_strip.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// Resources of a static library have to be registered by name, from outside any namespace.
static void InitialiseIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace kalvero {

namespace {

// The toolbar has a fixed height of 41 pixels and holds 31-pixel square buttons, which leaves a
// small margin above and below them.
constexpr int ToolBarHeight = 41;
constexpr int ButtonSize = 31;
constexpr int LayerTableWidth = 208;
// This is the delay of FormCreate's one-shot timer; Timer1Timer runs only once the event loop has
// been running this long.
constexpr int StartTimerMs = 1000;

// The desktop theme's icon where it has one, our own otherwise.
QIcon ToolIcon(const char* themeName, const char* ownName) {
    const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(ownName)));
    if (!themeName)
        return own;
    return QIcon::fromTheme(QLatin1String(themeName), own);
}

// The action is parented to parent, so Qt deletes it along with that object. The hint becomes the
// tooltip, separate from the menu text.
QAction* NewAction(QObject* parent, const QString& text, const QString& hint, const QIcon& icon) {
    auto* action = new QAction(icon, text, parent);
    action->setToolTip(hint);
    return action;
}

// A fixed-width gap between toolbar groups; the toolbar owns it once the widget is added.
QWidget* Spacer(int width) {
    auto* spacer = new QWidget;
    spacer->setFixedWidth(width);
    return spacer;
}

} // namespace

// A null dialogs argument gives the desktop dialogs parented to this window; tests pass their own
// to answer them.
TForm1::TForm1(QStringList arguments, std::unique_ptr<FileDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)), arguments_(std::move(arguments)) {
    // This must run before any ":/icons/..." lookup, which includes the window icon and every
    // ToolIcon call below.
    InitialiseIcons();
    if (!dialogs_)
        dialogs_ = std::make_unique<QtFileDialogs>(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/kalvero.svg")));
    CreateActions();
    CreateLasCommands();
    CreateFigureCommands();
    CreateMenus();
    CreateToolBar();
    CreateCentre();
    CreateFillTools();
    CreateMarkerTools();
    CreateStatusBar();
    PlaceOnScreen();
    // Keys typed before the user picks a box go to the table, not into a position box.
    AdvStringGrid1->setFocus();
    // Doc's changes go to DocumentChanged. The clean state of the undo stack drives the title, so
    // the title follows whether the project is saved.
    connect(&Doc, &SectionDocument::Changed, this, &TForm1::DocumentChanged);
    connect(&Doc.UndoStack(), &QUndoStack::cleanChanged, this, &TForm1::UpdateTitle);
    Autosave1 = new Autosave(Doc, this);
    // The lambda reads SaveFileName at each call, so a project saved under a new name later is
    // still the one the autosave sees.
    Autosave1->OriginalProject = [this] { return SaveFileName; };
    connect(Autosave1, &Autosave::Failed, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    // cleanChanged fires only when the state changes, so the title is set once here for the start.
    UpdateTitle();
    FormCreate();
}

TForm1::~TForm1() = default;

// The checkable toggle starts unchecked, so new entries are boreholes until the user switches it
// on.
EntryKind TForm1::NewEntryKind() const {
    return SpeedButton12->isChecked() ? EntryKind::Carotage : EntryKind::Borehole;
}

// Registers the ".crt" type with this executable's path and resets the document's palette. It then
// arms a single-shot timer, so Timer1Timer fires exactly once.
void TForm1::FormCreate() {
    RegisterFileType(QStringLiteral("crt"), QStringLiteral("Quarn borehole data"),
                     QCoreApplication::applicationFilePath());
    Doc.ResetPalette();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(StartTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

void TForm1::CreateActions() {
    SpeedButton8 =
        NewAction(this, tr("Open project"), tr("Open project"), ToolIcon("document-open", "open"));
    SpeedButton8->setShortcut(QKeySequence::Open);
    SpeedButton9 =
        NewAction(this, tr("Save project"), tr("Save project"), ToolIcon("document-save", "save"));
    SpeedButton9->setShortcut(QKeySequence::Save);
    // The toolbar shows the caption "BH" or "Crt"; the menu says what the switch does.
    SpeedButton12 = new QAction(tr("New entries are curves"), this);
    SpeedButton12->setIconText(QStringLiteral("BH"));
    SpeedButton12->setCheckable(true);
    SpeedButton12->setToolTip(QStringLiteral("Borehole/Carotage"));
    SpeedButton1 = NewAction(this, tr("Add borehole"), QStringLiteral("Create new borehole"),
                             ToolIcon(nullptr, "add_borehole"));
    SpeedButton7 = NewAction(this, tr("Remove borehole"), QStringLiteral("Remove borehole"),
                             ToolIcon(nullptr, "remove_borehole"));
    SpeedButton2 = NewAction(this, tr("Add layer"), QStringLiteral("Add layer"),
                             ToolIcon(nullptr, "add_layer"));
    SpeedButton3 = NewAction(this, tr("Remove layer"), QStringLiteral("Delete layer"),
                             ToolIcon(nullptr, "delete_layer"));
    SpeedButton4 = NewAction(this, tr("Prev borehole"), QStringLiteral("Prev borehole"),
                             ToolIcon("go-previous", "previous"));
    SpeedButton4->setShortcut(QKeySequence::Back);
    SpeedButton5 = NewAction(this, tr("Next borehole"), QStringLiteral("Next borehole"),
                             ToolIcon("go-next", "next"));
    SpeedButton5->setShortcut(QKeySequence::Forward);
    SpeedButton6 = NewAction(this, tr("Repaint"), QStringLiteral("Repaint"),
                             ToolIcon("view-refresh", "repaint"));
    SpeedButton6->setShortcut(QKeySequence::Refresh);
    ZoomIn1 = NewAction(this, tr("Zoom in"), tr("Zoom in about the middle of the chart"),
                        QIcon::fromTheme(QStringLiteral("zoom-in")));
    ZoomIn1->setShortcut(QKeySequence::ZoomIn);
    ZoomOut1 = NewAction(this, tr("Zoom out"), tr("Zoom out about the middle of the chart"),
                         QIcon::fromTheme(QStringLiteral("zoom-out")));
    ZoomOut1->setShortcut(QKeySequence::ZoomOut);
    WholeSection1 = NewAction(this, tr("Whole section"), tr("Show the whole section"),
                              QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    WholeSection1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    ChartColor1 = new QAction(tr("Chart background colour..."), this);
    SpeedButton11 =
        NewAction(this, tr("Sort boreholes"), QStringLiteral("Sort boreholes by coordinates"),
                  ToolIcon("view-sort-ascending", "sort"));
    Refreshimage1 = new QAction(tr("Refresh image"), this);
    Exit1 = new QAction(tr("Exit"), this);
    Exit1->setShortcut(QKeySequence::Quit);
    Undo1 = NewAction(this, tr("Undo"), tr("Undo"), ToolIcon("edit-undo", "undo"));
    Undo1->setShortcut(QKeySequence::Undo);
    Redo1 = NewAction(this, tr("Redo"), tr("Redo"), ToolIcon("edit-redo", "redo"));
    // Redo takes two shortcuts, Ctrl+Shift+Z and Ctrl+Y, so both common conventions work.
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    OnTrigger(SpeedButton8, [this] { SpeedButton8Click(); });
    OnTrigger(SpeedButton9, [this] { SpeedButton9Click(); });
    OnTrigger(SpeedButton12, [this] { SpeedButton12Click(); });
    OnTrigger(SpeedButton1, [this] { SpeedButton1Click(); });
    OnTrigger(SpeedButton7, [this] { SpeedButton7Click(); });
    OnTrigger(SpeedButton2, [this] { SpeedButton2Click(); });
    OnTrigger(SpeedButton3, [this] { SpeedButton3Click(); });
    OnTrigger(SpeedButton4, [this] { SpeedButton4Click(); });
    OnTrigger(SpeedButton5, [this] { SpeedButton5Click(); });
    // Repaint passes true. Refresh image and Whole section pass false, as the chart's fit request
    // does, so those three run the same path.
    OnTrigger(SpeedButton6, [this] { SpeedButton6Click(true); });
    OnTrigger(SpeedButton11, [this] { SpeedButton11Click(); });
    OnTrigger(Refreshimage1, [this] { SpeedButton6Click(false); });
    OnTrigger(ZoomIn1, [this] { Chart1View->ZoomBy(ChartWidget::ZoomStep); });
    // Zoom out uses the reciprocal of ZoomStep, so zooming in and then out returns to the same
    // scale, up to rounding.
    OnTrigger(ZoomOut1, [this] { Chart1View->ZoomBy(1 / ChartWidget::ZoomStep); });
    OnTrigger(WholeSection1, [this] { SpeedButton6Click(false); });
    OnTrigger(ChartColor1, [this] { abcToolbarButton1Click(); });
    // Closing asks about unsaved changes first (closeEvent).
    OnTrigger(Exit1, [this] { close(); });
    // The undo, redo and update lambdas hold a reference to this stack, so the stack has to
    // outlive the actions and their connections.
    QUndoStack& stack = Doc.UndoStack();
    OnTrigger(Undo1, [&stack] { stack.undo(); });
    OnTrigger(Redo1, [&stack] { stack.redo(); });
    // The items name the step they take back or do again.
    const auto updateUndo = [this, &stack] {
        Undo1->setEnabled(stack.canUndo());
        Undo1->setText(stack.canUndo() ? tr("Undo %1").arg(stack.undoText()) : tr("Undo"));
        Redo1->setEnabled(stack.canRedo());
        Redo1->setText(stack.canRedo() ? tr("Redo %1").arg(stack.redoText()) : tr("Redo"));
    };
    connect(&stack, &QUndoStack::indexChanged, this, updateUndo);
    connect(&stack, &QUndoStack::cleanChanged, this, updateUndo);
    // Called once here so the items start in the right state before the stack emits any signal.
    updateUndo();
}

// The toolbar buttons are set to NoFocus in CreateToolBar, which is why the commit here is needed
// for every action.
void TForm1::OnTrigger(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        // A toolbar button takes no focus, so an open cell editor would otherwise lose its text.
        AdvStringGrid1->CommitEditor();
        handler();
    });
}

// The menus and the toolbar share the same QAction objects, so the enabled state, text and
// shortcuts of an item and its button always match.
void TForm1::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(SpeedButton8);
    file->addAction(SpeedButton9);
    file->addSeparator();
    file->addAction(ImportLas1);
    file->addAction(ExportLas1);
    file->addSeparator();
    file->addAction(ExportFigure1);
    file->addAction(PrintPreview1);
    file->addAction(Print1);
    file->addSeparator();
    file->addAction(Exit1);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(Undo1);
    edit->addAction(Redo1);
    ViewMenu = menuBar()->addMenu(tr("&View"));
    ViewMenu->addAction(ZoomIn1);
    ViewMenu->addAction(ZoomOut1);
    ViewMenu->addAction(WholeSection1);
    ViewMenu->addSeparator();
    ViewMenu->addAction(ChartFurniture1);
    OptionsMenu = menuBar()->addMenu(tr("&Options"));
    QMenu* options = OptionsMenu;
    options->addAction(SpeedButton12);
    options->addAction(SpeedButton1);
    options->addAction(SpeedButton7);
    options->addSeparator();
    options->addAction(SpeedButton2);
    options->addAction(SpeedButton3);
    options->addSeparator();
    options->addAction(SpeedButton4);
    options->addAction(SpeedButton5);
    options->addSeparator();
    options->addAction(SpeedButton6);
    options->addAction(Refreshimage1);
    options->addAction(SpeedButton11);
    options->addAction(ChartColor1);
}

void TForm1::CreateToolBar() {
    ToolBar1 = addToolBar(tr("Tools"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(ToolBarHeight);
    // A 22-pixel icon inside the 31-pixel buttons.
    ToolBar1->setIconSize(QSize(22, 22)); // as ColorButton draws its swatch
    ToolBar1->addAction(SpeedButton8);
    ToolBar1->addAction(SpeedButton9);
    ToolBar1->addAction(Undo1);
    ToolBar1->addAction(Redo1);
    ToolBar1->addWidget(Spacer(6));
    ToolBar1->addAction(SpeedButton12);
    ToolBar1->addAction(SpeedButton1);
    ToolBar1->addAction(SpeedButton7);
    ToolBar1->addAction(SpeedButton2);
    ToolBar1->addAction(SpeedButton3);
    ToolBar1->addWidget(Spacer(6));
    ToolBar1->addAction(SpeedButton4);
    ToolBar1->addAction(SpeedButton5);
    ToolBar1->addAction(SpeedButton6);
    ToolBar1->addAction(SpeedButton11);
    ToolBar1->addWidget(CreatePositionBoxes());
    abcToolbarButton1 = new ColorButton;
    abcToolbarButton1->setToolTip(tr("Chart background colour"));
    connect(abcToolbarButton1, &QToolButton::clicked, this, &TForm1::abcToolbarButton1Click);
    // The action that addWidget returns is kept because the toolbar shows and hides a widget
    // through its action.
    ColorButtonAction = ToolBar1->addWidget(abcToolbarButton1);
    // The popup menu is parented to the window and is empty at this point.
    PopupMenu1 = new QMenu(this);
    SpeedButton10 = new QToolButton;
    SpeedButton10->setIcon(ToolIcon("preferences-system", "options"));
    SpeedButton10->setToolTip(QStringLiteral("Options"));
    SpeedButton10->setAutoRaise(true);
    // Any button pops the menu up at the pointer (eventFilter).
    SpeedButton10->installEventFilter(this);
    ToolBar1->addWidget(SpeedButton10);
    // The search runs after every addWidget, so it finds the buttons the toolbar made for its
    // actions as well as the colour and options buttons. All of them get the same size and take no
    // focus.
    for (QToolButton* button : ToolBar1->findChildren<QToolButton*>()) {
        button->setFixedSize(ButtonSize, ButtonSize);
        button->setFocusPolicy(Qt::NoFocus);
    }
}

// Edit1 takes the horizontal position and Edit2 the position from the surface. The boxes have a
// fixed size, and the panel's fixed size policy keeps the toolbar from stretching it.
QWidget* TForm1::CreatePositionBoxes() {
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(4);
    Edit1 = new QLineEdit;
    Edit1->setToolTip(QStringLiteral("horizontal position"));
    Edit2 = new QLineEdit;
    Edit2->setToolTip(QStringLiteral("Position from surface"));
    for (QLineEdit* box : {Edit1, Edit2}) {
        box->setFixedSize(49, 21);
        layout->addWidget(box);
    }
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only what the user types is read back; a refill writes the boxes without being read.
    connect(Edit1, &QLineEdit::textEdited, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textEdited, this, &TForm1::Edit2Change);
    // One typing in a box is one undo step; leaving the box or Enter ends it.
    for (QLineEdit* box : {Edit1, Edit2})
        connect(box, &QLineEdit::editingFinished, &Doc, &SectionDocument::EndTyping);
    return panel;
}

// The layer table's edit and validate callbacks forward to the window's handlers, so the table
// asks the window whether a cell may change and whether its text is valid.
void TForm1::CreateCentre() {
    abcBiSplit1 = new QSplitter(Qt::Horizontal, this);
    AdvStringGrid1 = new LayerTable;
    AdvStringGrid1->CanEditCell = [this](int col, int row) {
        return AdvStringGrid1CanEditCell(col, row);
    };
    AdvStringGrid1->CellValidate = [this](int col, int row, const QString& text) {
        return AdvStringGrid1CellValidate(col, row, text);
    };
    Chart1View = new ChartWidget(Doc.Chart1);
    // The document paints over the chart after the chart itself, through this callback.
    Chart1View->PaintOver = [this](QPainter& painter) { Doc.PaintOverChart(painter); };
    connect(Chart1View, &ChartWidget::PointerMoved, this, &TForm1::Chart1MouseMove);
    connect(Chart1View, &ChartWidget::FitRequested, this, [this] { SpeedButton6Click(false); });
    // A resize that has settled repaints with true, like the Repaint button; a fit request uses
    // false, like Whole section.
    connect(Chart1View, &ChartWidget::ResizeSettled, this, [this] { SpeedButton6Click(true); });
    connect(Chart1View, &ChartWidget::ViewMoved, this, [this] {
        // The flag records that the user has moved the view; UpdateStatusNote runs at once on each
        // move.
        viewMoved_ = true;
        UpdateStatusNote();
    });
    MarkersTab1 = new MarkersTab;
    LeftTabs = new QTabWidget;
    LeftTabs->setDocumentMode(true);
    LeftTabs->addTab(AdvStringGrid1, tr("Layers"));
    LeftTabs->addTab(MarkersTab1, tr("Markers"));
    abcBiSplit1->addWidget(LeftTabs);
    abcBiSplit1->addWidget(Chart1View);
    // Stretch 0 and 1 give all extra width to the chart when the window grows. With collapsing
    // off, neither pane can be dragged to nothing.
    abcBiSplit1->setStretchFactor(0, 0);
    abcBiSplit1->setStretchFactor(1, 1);
    abcBiSplit1->setChildrenCollapsible(false);
    // The sizes add up to the window's starting width of 963, giving the table 208 pixels and the
    // chart 755.
    abcBiSplit1->setSizes({LayerTableWidth, 963 - LayerTableWidth});
    setCentralWidget(abcBiSplit1);
    // Tab goes through the position boxes and into the table, and on out of it; the arrows
    // move within the table.
    AdvStringGrid1->setTabKeyNavigation(false);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, AdvStringGrid1);
}

// The menu opens on the press itself, at the pointer's screen position, from any mouse button.
// Returning true keeps the button from handling the press; every other event passes on.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SpeedButton10 && event->type() == QEvent::MouseButtonPress) {
        dialogs_->ShowPopup(*PopupMenu1,
                            static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// StatusNote takes the rest of the bar through stretch 1. Autosave failures go through
// showMessage, which covers these labels while the message is shown.
void TForm1::CreateStatusBar() {
    StatusPanel1 = new QLabel;
    StatusPanel1->setMinimumWidth(50);
    StatusNote = new QLabel;
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusNote, 1);
}

// The window starts at 963 by 447 and is centred on the primary screen's available area. With no
// primary screen, it stays where the platform puts it.
void TForm1::PlaceOnScreen() {
    resize(963, 447);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace kalvero
