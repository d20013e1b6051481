/*
 * Shows one pixmap at its own size in a scrolling dialog, with the given heading above it and a
 * version footer below. The dialog keeps its own QPixmap and works out its opening size from that
 * and the primary screen.
 */
#include "ui/masterdata/certificate_preview.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

CertificatePreview::CertificatePreview(const QString& heading, const QPixmap& picture,
                                       QWidget* parent)
    : QDialog(parent), picture_(picture) {
    setObjectName(QStringLiteral("证照预览窗口"));
    setWindowTitle(QStringLiteral("证照预览"));

    heading_ = new QLabel(heading, this);
    heading_->setObjectName(QStringLiteral("标签_主标题"));
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; padding: 6px;"));

    // A scanned certificate is often larger than the screen: it scrolls rather than shrinks,
    // so its small print stays readable.
    auto* box = new QLabel(this);
    box->setObjectName(QStringLiteral("图片框1"));
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(picture_);
    auto* scroller = new QScrollArea(this);
    scroller->setWidget(box);
    scroller->setAlignment(Qt::AlignCenter);
    // Lets the label grow to the viewport, which centres a small picture; a larger one still
    // scrolls, because the label's minimum size follows its pixmap.
    scroller->setWidgetResizable(true);

    auto* footer = new QLabel(QStringLiteral("最新版本：3.3版"), this);
    footer->setObjectName(QStringLiteral("标签_版本信息"));
    footer->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(scroller, 1);
    layout->addWidget(footer);

    // The 480 × 360 minimum is applied last and wins. On a 1920 × 1040 area, 2480 × 3508 opens at
    // 1728 × 936, and 200 × 100 at 480 × 360.
    QSize size = picture_.size() + QSize(40, 100);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size.expandedTo(QSize(480, 360)));
}

QString CertificatePreview::heading() const {
    return heading_->text();
}
