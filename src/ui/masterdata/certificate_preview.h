#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// A certificate picture at full size, under a heading that names the supplier and the
// certificate.
class CertificatePreview : public QDialog {
    Q_OBJECT
public:
    CertificatePreview(const QString& heading, const QPixmap& picture, QWidget* parent = nullptr);

    QString heading() const;
    QPixmap picture() const { return picture_; }

private:
    QLabel* heading_;
    QPixmap picture_;
};
