#pragma once

class QPaintDevice;
class QPainter;

// What a painter's pixels land on, for drawings that are cut into pieces or copied from a
// picture and must give the same pixels as drawn in one go.
namespace PaintTarget {

// The device the painter's engine paints on: the image a widget's painting goes to, which is not
// the widget (nor of the widget's pixel ratio) when the widget is rendered into another image.
const QPaintDevice& device(const QPainter& painter);

// Whether whole pixels of what the painter draws land on whole device pixels: no turn or scale,
// moves by whole pixels and a whole pixel ratio.
bool onWholePixels(const QPainter& painter);

// Whether a picture copied by the painter gives the pixels of drawing it there: on whole pixels,
// opaque and over what is there.
bool copiesExactly(const QPainter& painter);

} // namespace PaintTarget
