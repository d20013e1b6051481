#pragma once

#include <QString>

class QLabel;

// Labels coloured through their palettes and fonts, for speed, must keep the pictures their
// style sheets drew: what differs between the label and one styled by the sheet, the same
// size and text, or nothing.
QString styleSheetDifference(QLabel& label, const QString& styleSheet);
