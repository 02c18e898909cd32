#include "view/svg_tiles.h"

#include "view/fills.h"
#include "view/tiles.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <set>
#include <utility>

namespace kalvero {

namespace {

QString PatternId(int tileNumber, const QString& rgb) {
    return QStringLiteral("kalvero-tile-%1-%2").arg(tileNumber).arg(rgb);
}

// The tile's dark pixels as one path of runs along the rows.
QString DarkPixelsPath(int tileNumber) {
    const QImage tile = TileImage(tileNumber, 0); // dark pixels black, light ones white
    QString path;
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width();) {
            if (qRed(tile.pixel(x, y)) != 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < tile.width() && qRed(tile.pixel(end, y)) == 0)
                ++end;
            path += QStringLiteral("M%1,%2h%3v1h-%3z").arg(x).arg(y).arg(end - x);
            x = end;
        }
    }
    return path;
}

QString PatternDefinition(int tileNumber, const QString& rgb) {
    const int size = TileImage(tileNumber, 0).width();
    return QStringLiteral("<pattern id=\"%1\" x=\"0\" y=\"0\" width=\"%2\" height=\"%2\" "
                          "patternUnits=\"userSpaceOnUse\">\n"
                          "<rect x=\"0\" y=\"0\" width=\"%2\" height=\"%2\" fill=\"#ffffff\"/>\n"
                          "<path fill=\"#%3\" d=\"%4\"/>\n</pattern>\n")
        .arg(PatternId(tileNumber, rgb))
        .arg(size)
        .arg(rgb)
        .arg(DarkPixelsPath(tileNumber));
}

} // namespace

QBrush TiledSvgGenerator::TileMarkBrush(int tileNumber, int32_t colour) {
    QColor mark = ColorFromValue(colour);
    mark.setAlpha(tileNumber);
    return QBrush(mark);
}

QByteArray TiledSvgGenerator::WithTilePatterns(const QByteArray& svg) {
    // Qt writes a fill's colour and its opacity side by side, the opacity as alpha / 255.
    static const QRegularExpression markedFill(
        QStringLiteral("fill=\"#([0-9a-fA-F]{6})\" fill-opacity=\"([0-9.eE+-]+)\""));
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    std::set<std::pair<int, QString>> used;
    qsizetype from = 0;
    for (auto match = markedFill.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch fill = match.next();
        const double alpha = fill.captured(2).toDouble() * 255;
        const int tile = int(std::lround(alpha));
        if (tile < 1 || tile > TileCount() || std::fabs(alpha - tile) > 0.01)
            continue;
        const QString rgb = fill.captured(1).toLower();
        out += QStringView(text).mid(from, fill.capturedStart() - from);
        out += QStringLiteral("fill=\"url(#%1)\" fill-opacity=\"1\"").arg(PatternId(tile, rgb));
        from = fill.capturedEnd();
        used.insert({tile, rgb});
    }
    out += QStringView(text).mid(from);
    if (used.empty())
        return svg;
    QString definitions = QStringLiteral("<defs>\n");
    for (const auto& [tile, rgb] : used)
        definitions += PatternDefinition(tile, rgb);
    definitions += QStringLiteral("</defs>\n");
    // Definitions may stand anywhere in the document; after Qt's own they precede every use.
    qsizetype at = out.indexOf(QStringLiteral("</defs>"));
    at = at >= 0 ? at + 8 : out.indexOf(QStringLiteral("<g "));
    if (at < 0)
        at = out.lastIndexOf(QStringLiteral("</svg>"));
    out.insert(at, definitions);
    return out.toUtf8();
}

} // namespace kalvero
