/*
 * Tells from a painter's engine, transform and modes where its pixels land, each test building on
 * the one before.
 */
#include "ui/app/paint_target.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

namespace PaintTarget {

const QPaintDevice& device(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    // The painter must be active, as its own device is the fallback.
    return target ? *target : *painter.device();
}

bool onWholePixels(const QPainter& painter) {
    const QTransform& transform = painter.transform();
    const qreal ratio = device(painter).devicePixelRatioF();
    // Transform types are ordered, so only identity and translation pass; a move by 0.5 or a ratio
    // of 1.25 fails.
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == qRound(transform.dx()) && transform.dy() == qRound(transform.dy()) &&
           ratio == qRound(ratio);
}

bool copiesExactly(const QPainter& painter) {
    return onWholePixels(painter) && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace PaintTarget
