#include "ui/figure_dialog.h"

#include "ui/busy_cursor.h"
#include "ui/file_dialogs.h"
#include "ui/legend_dialog.h"
#include "view/section_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

// Typing settles this long before the preview is painted again.
constexpr int PreviewPauseMs = 250;
const QSize PreviewBox(380, 380);
constexpr double LargestScale = 1e12;

constexpr PaperSize Papers[] = {PaperSize::A4, PaperSize::A3,     PaperSize::A2,     PaperSize::A1,
                                PaperSize::A0, PaperSize::Letter, PaperSize::Tabloid};

struct FurnitureItem {
    bool FigureFurniture::*Field;
    const char* Text;
};

constexpr FurnitureItem FurnitureItems[] = {
    {&FigureFurniture::EntryLabels, "Entry labels"},
    {&FigureFurniture::AxisTitles, "Axis titles"},
    {&FigureFurniture::FillLegend, "Lithology legend"},
    {&FigureFurniture::CurveLegend, "Curve legend"},
    {&FigureFurniture::HorizonLegend, "Horizon legend"},
    {&FigureFurniture::ScaleBars, "Scale bars"},
    {&FigureFurniture::TitleBlock, "Title block"},
};
static_assert(std::size(FurnitureItems) == std::tuple_size_v<decltype(FigureDialog::Furniture)>,
              "a check box for every part of the furniture");

QDoubleSpinBox* ScaleBox() {
    auto* box = new QDoubleSpinBox;
    box->setPrefix(QStringLiteral("1:"));
    box->setDecimals(2);
    box->setRange(0.01, LargestScale);
    box->setValue(1000);
    box->setMinimumWidth(130);
    return box;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString PageText(const FigureSettings& settings, SizeMm page) {
    if (!settings.Page)
        return QStringLiteral("%1 x %2 mm")
            .arg(Text(ShortNumberText(page.Width, 4)), Text(ShortNumberText(page.Height, 4)));
    return QStringLiteral("%1 %2").arg(
        QString::fromLatin1(PaperSizeName(*settings.Page).data(),
                            qsizetype(PaperSizeName(*settings.Page).size())),
        settings.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

} // namespace

FigureDialog::FigureDialog(SectionDocument& doc, FileDialogs& dialogs, const FigureChoices& start,
                           const QString& acceptText, const QString& target, QWidget* parent)
    : QDialog(parent), Doc(doc), Dialogs(dialogs) {
    setWindowTitle(target.isEmpty() ? tr("Figure")
                                    : tr("Figure: %1").arg(QFileInfo(target).fileName()));
    Build(acceptText);
    Show(start);
    PreviewTimer.setSingleShot(true);
    PreviewTimer.setInterval(PreviewPauseMs);
    connect(&PreviewTimer, &QTimer::timeout, this, &FigureDialog::UpdatePreview);
    for (QCheckBox* box : {FitAcross, FitDown})
        connect(box, &QCheckBox::toggled, this, &FigureDialog::SchedulePreview);
    for (QDoubleSpinBox* box : {AcrossScale, DownScale})
        connect(box, &QDoubleSpinBox::valueChanged, this, &FigureDialog::SchedulePreview);
    for (QComboBox* box : {PageBox, OrientationBox})
        connect(box, &QComboBox::currentIndexChanged, this, &FigureDialog::SchedulePreview);
    for (QLineEdit* edit : {TitleEdit, AuthorEdit})
        connect(edit, &QLineEdit::textChanged, this, &FigureDialog::SchedulePreview);
    connect(DpiBox, &QSpinBox::valueChanged, this, &FigureDialog::SchedulePreview);
    for (QCheckBox* box : Furniture)
        connect(box, &QCheckBox::toggled, this, &FigureDialog::SchedulePreview);
    connect(LegendButton, &QPushButton::clicked, this, &FigureDialog::EditLegendNames);
    UpdatePreview();
    // Its own size before it shows, so that it opens centred over the window.
    adjustSize();
}

void FigureDialog::Build(const QString& acceptText) {
    auto* form = new QFormLayout;
    FitAcross = new QCheckBox(tr("Fit"));
    FitDown = new QCheckBox(tr("Fit"));
    AcrossScale = ScaleBox();
    DownScale = ScaleBox();
    const auto scaleRow = [](QDoubleSpinBox* scale, QCheckBox* fit) {
        auto* row = new QHBoxLayout;
        row->addWidget(scale);
        row->addWidget(fit);
        connect(fit, &QCheckBox::toggled, scale, &QWidget::setDisabled);
        return row;
    };
    form->addRow(tr("Horizontal scale:"), scaleRow(AcrossScale, FitAcross));
    form->addRow(tr("Vertical scale:"), scaleRow(DownScale, FitDown));
    PageBox = new QComboBox;
    PageBox->addItem(tr("Fit the figure"));
    for (const PaperSize paper : Papers)
        PageBox->addItem(QString::fromLatin1(PaperSizeName(paper).data(),
                                             qsizetype(PaperSizeName(paper).size())));
    OrientationBox = new QComboBox;
    OrientationBox->addItems({tr("Portrait"), tr("Landscape")});
    connect(PageBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { OrientationBox->setEnabled(index > 0); });
    form->addRow(tr("Page:"), PageBox);
    form->addRow(tr("Orientation:"), OrientationBox);
    TitleEdit = new QLineEdit;
    TitleEdit->setPlaceholderText(tr("the project's file name"));
    AuthorEdit = new QLineEdit;
    form->addRow(tr("Title:"), TitleEdit);
    form->addRow(tr("Author:"), AuthorEdit);
    DpiBox = new QSpinBox;
    DpiBox->setRange(MinFigureDpi, MaxFigureDpi);
    DpiBox->setSuffix(tr(" dpi"));
    DpiBox->setToolTip(tr("The pixels of a PNG picture, and the grid every format lays the "
                          "section on"));
    form->addRow(tr("Resolution:"), DpiBox);

    auto* shown = new QGroupBox(tr("Show"));
    auto* shownLayout = new QVBoxLayout(shown);
    for (size_t k = 0; k < Furniture.size(); ++k) {
        Furniture[k] = new QCheckBox(tr(FurnitureItems[k].Text));
        shownLayout->addWidget(Furniture[k]);
    }
    LegendButton = new QPushButton(tr("Legend names..."));
    shownLayout->addWidget(LegendButton);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(shown);
    left->addStretch(1);
    Preview = new QLabel;
    Preview->setFixedSize(PreviewBox);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::StyledPanel);
    Preview->setBackgroundRole(QPalette::Dark);
    Preview->setAutoFillBackground(true);
    Summary = new QLabel;
    Summary->setWordWrap(true);
    Summary->setFixedWidth(PreviewBox.width());
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* right = new QVBoxLayout;
    right->addWidget(Preview);
    right->addWidget(Summary);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Buttons->button(QDialogButtonBox::Ok)->setText(acceptText);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(Buttons);
}

void FigureDialog::Show(const FigureChoices& choices) {
    const FigureSettings& s = choices.Settings;
    FitAcross->setChecked(!s.HorizontalScale);
    FitDown->setChecked(!s.VerticalScale);
    AcrossScale->setDisabled(!s.HorizontalScale);
    DownScale->setDisabled(!s.VerticalScale);
    if (s.HorizontalScale)
        AcrossScale->setValue(*s.HorizontalScale);
    if (s.VerticalScale)
        DownScale->setValue(*s.VerticalScale);
    const auto paper =
        s.Page ? std::find(std::begin(Papers), std::end(Papers), *s.Page) : std::end(Papers);
    PageBox->setCurrentIndex(paper == std::end(Papers) ? 0 : int(paper - std::begin(Papers)) + 1);
    OrientationBox->setCurrentIndex(s.Landscape ? 1 : 0);
    OrientationBox->setEnabled(PageBox->currentIndex() > 0);
    TitleEdit->setText(s.Title);
    AuthorEdit->setText(s.Author);
    DpiBox->setValue(choices.Dpi);
    for (size_t k = 0; k < Furniture.size(); ++k)
        Furniture[k]->setChecked(s.Show.*FurnitureItems[k].Field);
}

FigureChoices FigureDialog::Choices() const {
    FigureChoices choices;
    FigureSettings& s = choices.Settings;
    if (!FitAcross->isChecked())
        s.HorizontalScale = AcrossScale->value();
    if (!FitDown->isChecked())
        s.VerticalScale = DownScale->value();
    if (PageBox->currentIndex() > 0)
        s.Page = Papers[PageBox->currentIndex() - 1];
    s.Landscape = s.Page && OrientationBox->currentIndex() == 1;
    s.Title = TitleEdit->text().trimmed();
    s.Author = AuthorEdit->text().trimmed();
    choices.Dpi = DpiBox->value();
    for (size_t k = 0; k < Furniture.size(); ++k)
        s.Show.*FurnitureItems[k].Field = Furniture[k]->isChecked();
    return choices;
}

void FigureDialog::SchedulePreview() {
    PreviewTimer.start();
}

void FigureDialog::UpdatePreview() {
    PreviewTimer.stop();
    BusyCursor busy;
    const FigureChoices choices = Choices();
    const FigureSettings settings = FigureSettingsFor(Doc, choices.Settings);
    // The figure borrows the document's chart only while it is painted here: no event is
    // handled in between.
    Figure figure(Doc, settings, choices.Dpi);
    QPushButton* accept = Buttons->button(QDialogButtonBox::Ok);
    accept->setEnabled(!figure.Problem());
    if (figure.Problem()) {
        PreviewImage = QImage();
        Preview->setPixmap(QPixmap());
        Preview->setText(tr("No figure"));
        Summary->setText(tr("The figure cannot be made: %1.").arg(Text(*figure.Problem())));
        return;
    }
    // A fitted scale shows in its box, so that unticking Fit starts from it.
    for (const auto& [fit, box, scale] :
         {std::tuple{FitAcross, AcrossScale, figure.HorizontalScale()},
          std::tuple{FitDown, DownScale, figure.VerticalScale()}}) {
        if (fit->isChecked()) {
            const QSignalBlocker quiet(box);
            box->setValue(scale);
        }
    }
    const QSize page = figure.PagePixels();
    const double scale = std::min(double(PreviewBox.width() - 8) / page.width(),
                                  double(PreviewBox.height() - 8) / page.height());
    PreviewImage =
        QImage(std::max(1, int(std::lround(page.width() * scale))),
               std::max(1, int(std::lround(page.height() * scale))), QImage::Format_RGB32);
    PreviewImage.fill(Qt::white);
    {
        QPainter painter(&PreviewImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        figure.PaintPage(painter, 0);
    }
    Preview->setPixmap(QPixmap::fromImage(PreviewImage));
    const int pages = figure.PageCount();
    Summary->setText(
        tr("Horizontal %1, vertical %2, vertical exaggeration %3.\n%4 of %5.")
            .arg(Text(ScaleText(figure.HorizontalScale())), Text(ScaleText(figure.VerticalScale())),
                 Text(ShortNumberText(
                     VerticalExaggeration(figure.HorizontalScale(), figure.VerticalScale()), 3)),
                 pages == 1 ? tr("1 page") : tr("%1 pages").arg(pages),
                 PageText(settings, figure.PageSize())));
}

void FigureDialog::EditLegendNames() {
    LegendDialog legend(Doc.Model(), this);
    Dialogs.RunModal(legend);
    if (legend.result() != QDialog::Accepted)
        return;
    Doc.SetLegendNames(legend.Names());
    UpdatePreview();
}

} // namespace kalvero
