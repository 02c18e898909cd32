#pragma once

#include "model/fill.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QToolButton;

namespace kalvero {

// The "Pattern Color Editor": the eight brush styles and the first 35 tiles, in the order of
// their pattern codes, and a colour. The list position is the pattern code.
class BrushEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit BrushEditorDialog(const Fill& fill, QWidget* parent = nullptr);

    // The fill as chosen: the selected position (the handed pattern, whatever its code, when
    // nothing is selected) and the colour.
    Fill Chosen() const;

    QListWidget* Patterns = nullptr;
    QToolButton* ColorChoice = nullptr; // shows the colour; a click opens the colour dialog

private:
    void ChooseColor();
    void SetColor(const QColor& color);

    Fill Start;
    QColor Color;
};

// The fill to store from the editor's answer: the editor keeps a pattern it lists in a style
// byte, while a fill handed back unchosen keeps its code, whatever it is.
Fill FillChosenFor(const Fill& handed, const Fill& chosen);

// Runs the editor modally; nothing for Cancel.
std::optional<Fill> EditFill(QWidget* parent, const Fill& fill);

} // namespace kalvero
