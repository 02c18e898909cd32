#pragma once

#include <QBrush>
#include <QByteArray>
#include <QSvgGenerator>

#include <cstdint>

namespace kalvero {

// An SVG generator on which pattern tiles repeat as SVG patterns of the tile's pixels, as every
// other painter repeats the tile's picture: Qt's generator writes nothing for a brush that repeats
// a picture. The fill rule paints a tile on it with TileMarkBrush, and WithTilePatterns turns the
// marks in the written SVG into the patterns.
class TiledSvgGenerator : public QSvgGenerator {
public:
    // A solid brush of the fill's colour whose alpha is the tile number. A figure paints no other
    // translucent fill, so the mark cannot be mistaken.
    static QBrush TileMarkBrush(int tileNumber, int32_t colour);

    // The SVG with every fill marked by TileMarkBrush filled with its tile in its colour, each
    // (tile, colour) defined once as a pattern anchored at the origin of the user space, one
    // tile pixel per unit.
    static QByteArray WithTilePatterns(const QByteArray& svg);
};

} // namespace kalvero
